// program_settings.cpp - the named values over the settings store.
#include "program_settings.h"

#include "profile.h"

#include <QSettings>

namespace settings {
namespace {

// Section and key names are held as const char* literals, so each is turned into the QString the
// profile calls take at every read and write.
QString text(const char* latin1) {
    return QString::fromLatin1(latin1);
}

QString portSection() {
    return QStringLiteral("Ports");
}

QString portName(int port) {
    return QStringLiteral("COM%1").arg(port);
}

}  // namespace

int IntValue::read() const {
    return readOr(defaultValue);
}

// read and readOr differ only in the fallback: kLineDelay.read() returns 10 when nothing is
// stored, while kLineDelay.readOr(-1) returns -1 then and 10 only when 10 was written.
int IntValue::readOr(int absent) const {
    return profile::getInt(text(section), text(name), absent);
}

void IntValue::write(int value) const {
    profile::writeInt(text(section), text(name), value);
}

QString StringValue::read() const {
    return profile::getString(text(section), text(name),
                              defaultValue ? text(defaultValue) : QString());
}

void StringValue::write(const QString& value) const {
    profile::writeString(text(section), text(name), value);
}

// getBinary yields an optional; when it holds nothing, the value reads as an empty QByteArray.
QByteArray BinaryValue::read() const {
    return profile::getBinary(text(section), text(name)).value_or(QByteArray());
}

void BinaryValue::write(const QByteArray& value) const {
    profile::writeBinary(text(section), text(name), value);
}

QString portDevice(int port) {
    return profile::getString(portSection(), portName(port));
}

// An empty device deletes the "Ports"/"COMn" key rather than storing an empty string, so no empty
// entry is left behind for portDevice to read.
void setPortDevice(int port, const QString& device) {
    if (device.isEmpty())
        profile::open()->remove(profile::key(portSection(), portName(port)));
    else
        profile::writeString(portSection(), portName(port), device);
}

}  // namespace settings
