// profile.cpp - the settings store over QSettings.
#include "profile.h"

#include <QSettings>

namespace profile {

// Each call makes a new QSettings, and every getter and writer opens its own, so nothing is held
// between calls. Changes are written back when the object is destroyed.
std::unique_ptr<QSettings> open() {
    return std::make_unique<QSettings>(QString::fromLatin1(kCompany),
                                       QString::fromLatin1(kProgram));
}

// For example, section "Editor\Default Files" and name "Path" give "Editor/Default Files/Path",
// which QSettings stores as nested groups.
QString key(const QString& section, const QString& name) {
    QString group = section;
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return group + QLatin1Char('/') + name;
}

int getInt(const QString& section, const QString& name, int defaultValue) {
    bool ok = false;
    // ok is false when the value is absent or does not convert to an int, and then the default is
    // returned.
    const int value = open()->value(key(section, name)).toInt(&ok);
    return ok ? value : defaultValue;
}

void writeInt(const QString& section, const QString& name, int value) {
    open()->setValue(key(section, name), value);
}

QString getString(const QString& section, const QString& name, const QString& defaultValue) {
    const QVariant value = open()->value(key(section, name));
    // isValid separates an absent value from a stored empty string, so a stored empty string is
    // returned instead of the default.
    return value.isValid() ? value.toString() : defaultValue;
}

void writeString(const QString& section, const QString& name, const QString& value) {
    open()->setValue(key(section, name), value);
}

std::optional<QByteArray> getBinary(const QString& section, const QString& name) {
    const QVariant value = open()->value(key(section, name));
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return value.toByteArray();
}

void writeBinary(const QString& section, const QString& name, const QByteArray& value) {
    open()->setValue(key(section, name), value);
}

void deleteProgramKey() {
    auto store = open();
    // clear() removes every key of this store, and sync() writes the change out at once rather
    // than waiting for destruction.
    store->clear();
    store->sync();
}

}  // namespace profile
