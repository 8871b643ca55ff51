// tty_settings.cpp - reads and writes of the terminal's stored values.
#include "tty_settings.h"

#include <platform/serial.h>
#include <QSettings>

namespace tty_settings {
namespace {

// Builds keys such as "Settings/font".
QString settingsKey(const char* name) {
    return QStringLiteral("Settings/") + QString::fromLatin1(name);
}

// Port 3 gives "Ports/COM3".
QString portDeviceKey(int port) {
    return QStringLiteral("Ports/COM%1").arg(port);
}

// A new QSettings is opened for each call, so nothing is cached between reads.
QSettings store() {
    return QSettings(QStringLiteral("MAROVEX"), QStringLiteral("Torvik"));
}

}  // namespace

int readInt(const char* name, int defaultValue) {
    bool ok = false;
    // A missing key gives defaultValue, and a stored value that is not an integer also falls back
    // to it.
    const int value = store().value(settingsKey(name), defaultValue).toInt(&ok);
    return ok ? value : defaultValue;
}

void writeInt(const char* name, int value) {
    store().setValue(settingsKey(name), value);
}

QString readString(const char* name, const QString& defaultValue) {
    return store().value(settingsKey(name), defaultValue).toString();
}

void writeString(const char* name, const QString& value) {
    store().setValue(settingsKey(name), value);
}

QByteArray readFontRecord() {
    return store().value(settingsKey("font")).toByteArray();
}

void writeFontRecord(const QByteArray& record) {
    store().setValue(settingsKey("font"), record);
}

QString readPortDevice(int port) {
    return store().value(portDeviceKey(port)).toString();
}

void writePortDevice(int port, const QString& device) {
    // An empty device removes the key, so readPortDevice returns empty and the serial layer's own
    // resolution applies.
    if (device.isEmpty())
        store().remove(portDeviceKey(port));
    else
        store().setValue(portDeviceKey(port), device);
}

void applyPortDevice(int port) {
    // Passes an empty string when no device is stored for the port.
    tvk::setComPortDevice(port, readPortDevice(port).toStdString());
}

}  // namespace tty_settings
