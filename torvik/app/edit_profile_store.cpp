// edit_profile_store.cpp - the engine's profile calls on the program's store.
// Texts are single-byte in the engine; the store keeps them as Latin-1.
#include "edit_profile_store.h"

#include "profile.h"

#include <QByteArray>
#include <QString>

namespace {

// Each byte becomes the character with the same code (0 to 255), so the engine's single-byte texts
// go into the store unchanged in value. The view need not end in a null byte, because its size is
// passed along.
QString text(std::string_view bytes) {
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

}  // namespace

int EditProfileStore::GetProfileInt(std::string_view section, std::string_view name,
                                    int defaultValue) {
    return profile::getInt(text(section), text(name), defaultValue);
}

std::string EditProfileStore::GetProfileString(std::string_view section, std::string_view name,
                                               std::string_view defaultValue) {
    // The default goes through the same byte-to-character mapping, and the answer is mapped back
    // one byte per character. A stored character above 255 has no byte of its own, so toLatin1
    // gives '?' for it.
    return profile::getString(text(section), text(name), text(defaultValue))
        .toLatin1()
        .toStdString();
}

bool EditProfileStore::GetProfileBinary(std::string_view section, std::string_view name,
                                        std::vector<uint8_t>& data) {
    // When no value comes back, data is left as it was and the call returns false. Otherwise
    // data's old contents are replaced by the stored bytes.
    const std::optional<QByteArray> bytes = profile::getBinary(text(section), text(name));
    if (!bytes)
        return false;
    data.assign(bytes->begin(), bytes->end());
    return true;
}

bool EditProfileStore::WriteProfileInt(std::string_view section, std::string_view name, int value) {
    // The profile writers' results are not passed on, so the engine gets true from every write.
    profile::writeInt(text(section), text(name), value);
    return true;
}

bool EditProfileStore::WriteProfileString(std::string_view section, std::string_view name,
                                          std::string_view value) {
    profile::writeString(text(section), text(name), text(value));
    return true;
}

bool EditProfileStore::WriteProfileBinary(std::string_view section, std::string_view name,
                                          const std::vector<uint8_t>& data) {
    profile::writeBinary(
        text(section), text(name),
        QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size())));
    return true;
}
