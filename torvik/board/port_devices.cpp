// port_devices.cpp - listing serial devices by kind.
#include "port_devices.h"

#include <QCollator>
#include <QDir>

#include <algorithm>

namespace port_devices {
namespace {

QStringList entries(const QString& folder, const QString& pattern) {
    QDir dir(folder);
    QStringList names = dir.entryList(
        {pattern}, QDir::System | QDir::Files | QDir::AllEntries | QDir::NoDotAndDotDot);
    QCollator natural;
    natural.setNumericMode(true);
    std::sort(names.begin(), names.end(),
              [&](const QString& a, const QString& b) { return natural.compare(a, b) < 0; });
    QStringList paths;
    for (const QString& name : names)
        paths << dir.filePath(name);
    return paths;
}

}  // namespace

QStringList list(const QString& devRoot) {
    QStringList devices = entries(devRoot + QStringLiteral("/serial/by-id"), QStringLiteral("*"));
    for (const char* pattern : {"ttyUSB*", "ttyACM*", "ttyS*"})
        devices << entries(devRoot, QString::fromLatin1(pattern));
    return devices;
}

}  // namespace port_devices
