// profile.h - the program's settings store: QSettings("MAROVEX", "Torvik"),
// on Linux the file ~/.config/MAROVEX/Torvik.conf. Every part of the program
// reaches the store through here (the values of its own sections by the
// names in program_settings.h); nothing else opens a QSettings.
//
// Values are addressed by section and name, read with a default and written
// at once, like the classic profile calls. Section names may nest with a
// backslash ("Editor\Default Files"); the store keeps them as groups.
// Nothing is cached: every read goes to the store.
#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <memory>
#include <optional>

namespace profile {

inline constexpr char kCompany[] = "MAROVEX";
inline constexpr char kProgram[] = "Torvik";

// A store object for the program's settings (for bulk work such as saving
// the bar layout).
std::unique_ptr<QSettings> open();

int getInt(const QString& section, const QString& name, int defaultValue);
void writeInt(const QString& section, const QString& name, int value);
QString getString(const QString& section, const QString& name, const QString& defaultValue = {});
void writeString(const QString& section, const QString& name, const QString& value);
// Nothing when the value is absent or not a byte block.
std::optional<QByteArray> getBinary(const QString& section, const QString& name);
void writeBinary(const QString& section, const QString& name, const QByteArray& value);

// Deletes every value of the program, all sections included.
void deleteProgramKey();

// The store's key for a value: section separators become '/'.
QString key(const QString& section, const QString& name);

}  // namespace profile
