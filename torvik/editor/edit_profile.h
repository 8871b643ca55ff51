// The settings store as the editor engine sees it: integer, string and binary
// values by section and name, each read with a default. The program backs it
// with its own settings store; SECEditMemoryProfile keeps values in memory for
// tests and for a program that has not installed a store.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class SECEditProfile {
  public:
    virtual ~SECEditProfile() = default;

    virtual int GetProfileInt(std::string_view section, std::string_view name,
                              int defaultValue) = 0;
    virtual std::string GetProfileString(std::string_view section, std::string_view name,
                                         std::string_view defaultValue) = 0;
    // Fills data and returns true when the value exists as a binary value.
    virtual bool GetProfileBinary(std::string_view section, std::string_view name,
                                  std::vector<uint8_t>& data) = 0;

    virtual bool WriteProfileInt(std::string_view section, std::string_view name, int value) = 0;
    virtual bool WriteProfileString(std::string_view section, std::string_view name,
                                    std::string_view value) = 0;
    virtual bool WriteProfileBinary(std::string_view section, std::string_view name,
                                    const std::vector<uint8_t>& data) = 0;
};

// The process-wide store the engine reads when no other is given. Until the
// program installs one it is an empty in-memory store (every read gives its
// default). SECEditSetAppProfile(nullptr) returns to that store; the caller
// keeps ownership of an installed store.
SECEditProfile& SECEditAppProfile();
void SECEditSetAppProfile(SECEditProfile* profile);

// Values kept in memory. Section and value names are compared without regard
// to letter case, as the program's store does. A value read with another type
// than it was written with gives the default.
class SECEditMemoryProfile : public SECEditProfile {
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

  private:
    using Value = std::variant<int, std::string, std::vector<uint8_t>>;
    static std::string Key(std::string_view section, std::string_view name);
    const Value* Find(std::string_view section, std::string_view name) const;

    std::map<std::string, Value> values_;  // key: lower-cased "section\x01name"
};
