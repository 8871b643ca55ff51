// port_devices.cpp - listing serial devices by kind.
#include "port_devices.h"

#include <QDir>

#include <algorithm>
#include <utility>

namespace port_devices {
namespace {

// Orders "ttyUSB2" before "ttyUSB10": by the name without its trailing
// number, then by that number.
bool naturalLess(const QString& a, const QString& b) {
    auto split = [](const QString& name) {
        // Counts back over trailing digits: "ttyUSB10" splits into ("ttyUSB", 10), and a name with
        // no digits gets the number 0.
        qsizetype digits = name.size();
        while (digits > 0 && name[digits - 1].isDigit())
            --digits;
        return std::pair{name.left(digits), name.mid(digits).toULongLong()};
    };
    const auto [stemA, numberA] = split(a);
    const auto [stemB, numberB] = split(b);
    if (stemA != stemB)
        return stemA < stemB;
    // Equal stems and equal numbers, as with "ttyUSB2" and "ttyUSB02", fall back to plain text
    // order, so no two different names compare as equal.
    return numberA != numberB ? numberA < numberB : a < b;
}

QStringList entries(const QString& folder, const QString& pattern) {
    QDir dir(folder);
    QStringList names = dir.entryList(
        {pattern}, QDir::System | QDir::Files | QDir::AllEntries | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end(), naturalLess);
    QStringList paths;
    for (const QString& name : names)
        paths << dir.filePath(name);
    return paths;
}

}  // namespace

QStringList list(const QString& devRoot) {
    // Every by-id entry comes first as a whole group; each pattern below is then sorted
    // separately, so groups never interleave.
    QStringList devices = entries(devRoot + QStringLiteral("/serial/by-id"), QStringLiteral("*"));
    for (const char* pattern : {"ttyUSB*", "ttyACM*", "ttyS*"})
        devices << entries(devRoot, QString::fromLatin1(pattern));
    return devices;
}

}  // namespace port_devices
