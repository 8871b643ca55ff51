// program_settings.h - the program's own values in the settings store, each
// named once with its section and its default.
//
// Every part of the program reads and writes these values through the names
// below, at each use (nothing is cached), so a value changed by one command
// is seen by the next and a default is written down in one place only.
#pragma once

#include <QByteArray>
#include <QString>

namespace settings {

// An integer value and the default a read returns when it is absent.
struct IntValue {
    const char* section;
    const char* name;
    int defaultValue;

    int read() const;
    // The stored value, or `absent` when none is stored: tells a value
    // never stored apart from one stored with the default.
    int readOr(int absent) const;
    void write(int value) const;
};

// A string value; absent reads as its default (none: the empty string).
struct StringValue {
    const char* section;
    const char* name;
    const char* defaultValue = nullptr;

    QString read() const;
    void write(const QString& value) const;
};

// A byte block; absent (or not a byte block) reads as empty.
struct BinaryValue {
    const char* section;
    const char* name;

    QByteArray read() const;
    void write(const QByteArray& value) const;
};

// Section "Settings".
inline constexpr StringValue kDirectory{"Settings", "directory"};    // program directory
inline constexpr IntValue kGripper{"Settings", "gripper", 1};        // toolbar grippers shown
inline constexpr IntValue kCharDelay{"Settings", "char delay", 1};   // ms between characters
inline constexpr IntValue kLineDelay{"Settings", "line delay", 10};  // ms after each line
inline constexpr IntValue kPort{"Settings", "port", 1};              // n of "COMn", 1 to 4
inline constexpr IntValue kBaudRate{"Settings", "baud rate", 6};     // baud code, 1 to 12
inline constexpr IntValue kWaitForPrompt{"Settings", "wait for '>'", 1};
inline constexpr IntValue kFontColor{"Settings", "font color", 65280};          // TTY text, green
inline constexpr IntValue kBackgroundColor{"Settings", "background color", 0};  // black
inline constexpr BinaryValue kFont{"Settings", "font"};  // TTY logical-font record
// The regular expression (matched ignoring case) that finds the BASIC line
// number a board's message names, in its first group: "ERROR: SYNTAX IN LINE
// 120", "BREAK AT LINE 40", "IN 120".
inline constexpr StringValue kLineReferencePattern{
    "Settings", "line reference pattern", R"(\b(?:(?:IN|AT)\s+(?:LINE\s+)?|LINE\s+)(\d+))"};
// Session log options: also the bytes sent, marked; a time stamp per line.
inline constexpr IntValue kLogSent{"Settings", "log sent", 0};
inline constexpr IntValue kLogTimestamps{"Settings", "log timestamps", 0};

// The device a port stands for, kept per port as "Ports"/"COMn"; empty when
// none is stored (the serial layer then resolves the name itself).
QString portDevice(int port);
// An empty device removes the port's entry.
void setPortDevice(int port, const QString& device);

}  // namespace settings
