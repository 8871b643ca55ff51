// tty_settings.h - the terminal's values in the settings store, section
// "Settings" of QSettings("MAROVEX", "Torvik"). Every read goes to the
// store with its default; nothing is cached.
#pragma once

#include <QByteArray>
#include <QString>

namespace tty_settings {

inline constexpr int kDefaultPort = 1;
inline constexpr int kDefaultBaudCode = 6;
inline constexpr int kDefaultCharDelay = 1;
inline constexpr int kDefaultLineDelay = 10;
inline constexpr int kDefaultWaitForPrompt = 1;
inline constexpr int kDefaultFontColor = 65280;  // green
inline constexpr int kDefaultBackgroundColor = 0;

int readInt(const char* name, int defaultValue);
void writeInt(const char* name, int value);
QString readString(const char* name, const QString& defaultValue = {});
void writeString(const char* name, const QString& value);
// The binary value "font"; empty when absent.
QByteArray readFontRecord();
void writeFontRecord(const QByteArray& record);

// The device a port stands for, stored per port ("Ports"/"COMn"); empty
// when none is stored.
QString readPortDevice(int port);
void writePortDevice(int port, const QString& device);
// Hands the stored device of the port to the serial layer's port mapping
// (no stored device: the layer's own resolution applies).
void applyPortDevice(int port);

}  // namespace tty_settings
