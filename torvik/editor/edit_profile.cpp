// The process-wide profile the engine reads and the in-memory profile.
#include "edit_profile.h"

#include <cctype>

namespace {

// Null means nothing is installed, so SECEditAppProfile falls back to the empty in-memory store.
// This pointer does not own the store.
SECEditProfile* installedProfile = nullptr;

// A function-local static, built on first use and kept for the whole process; writes made while
// nothing is installed stay here.
SECEditMemoryProfile& EmptyProfile() {
    static SECEditMemoryProfile empty;
    return empty;
}

void AppendLower(std::string& out, std::string_view text) {
    for (char c : text) {
        // Casting to unsigned char first keeps bytes above 0x7F valid input for std::tolower.
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
}

}  // namespace

SECEditProfile& SECEditAppProfile() {
    return installedProfile ? *installedProfile : EmptyProfile();
}

void SECEditSetAppProfile(SECEditProfile* profile) {
    installedProfile = profile;
}

std::string SECEditMemoryProfile::Key(std::string_view section, std::string_view name) {
    std::string key;
    key.reserve(section.size() + name.size() + 1);
    AppendLower(key, section);
    // The separator keeps section and name apart, so ("ab","c") and ("a","bc") give different
    // keys; ("Edit","Tab") becomes "edit\x01tab".
    key += '\x01';
    AppendLower(key, name);
    return key;
}

const SECEditMemoryProfile::Value* SECEditMemoryProfile::Find(std::string_view section,
                                                              std::string_view name) const {
    auto it = values_.find(Key(section, name));
    return it == values_.end() ? nullptr : &it->second;
}

int SECEditMemoryProfile::GetProfileInt(std::string_view section, std::string_view name,
                                        int defaultValue) {
    const Value* value = Find(section, name);
    // get_if gives null when the stored alternative is not int, so a value written as a string
    // reads back as defaultValue.
    const int* number = value ? std::get_if<int>(value) : nullptr;
    return number ? *number : defaultValue;
}

std::string SECEditMemoryProfile::GetProfileString(std::string_view section, std::string_view name,
                                                   std::string_view defaultValue) {
    const Value* value = Find(section, name);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(defaultValue);
}

bool SECEditMemoryProfile::GetProfileBinary(std::string_view section, std::string_view name,
                                            std::vector<uint8_t>& data) {
    const Value* value = Find(section, name);
    const auto* bytes = value ? std::get_if<std::vector<uint8_t>>(value) : nullptr;
    if (!bytes) {
        // data is left untouched when the value is missing or has another type.
        return false;
    }
    data = *bytes;
    return true;
}

bool SECEditMemoryProfile::WriteProfileInt(std::string_view section, std::string_view name,
                                           int value) {
    // operator[] inserts or overwrites, so a later write of another type replaces the old value.
    // These writes always return true.
    values_[Key(section, name)] = value;
    return true;
}

bool SECEditMemoryProfile::WriteProfileString(std::string_view section, std::string_view name,
                                              std::string_view value) {
    values_[Key(section, name)] = std::string(value);
    return true;
}

bool SECEditMemoryProfile::WriteProfileBinary(std::string_view section, std::string_view name,
                                              const std::vector<uint8_t>& data) {
    values_[Key(section, name)] = data;
    return true;
}
