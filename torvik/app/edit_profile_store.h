// edit_profile_store.h - the editor engine's view of the program's settings
// store: SECEditProfile over the same QSettings store the rest of the
// program uses, installed as the engine's store at start-up.
#pragma once

#include "edit_profile.h"

class EditProfileStore : public SECEditProfile {
  public:
    int GetProfileInt(std::string_view section, std::string_view name, int defaultValue) override;
    std::string GetProfileString(std::string_view section, std::string_view name,
                                 std::string_view defaultValue) override;
    bool GetProfileBinary(std::string_view section, std::string_view name,
                          std::vector<uint8_t>& data) override;
    bool WriteProfileInt(std::string_view section, std::string_view name, int value) override;
    bool WriteProfileString(std::string_view section, std::string_view name,
                            std::string_view value) override;
    bool WriteProfileBinary(std::string_view section, std::string_view name,
                            const std::vector<uint8_t>& data) override;
};
