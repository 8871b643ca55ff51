// A small reader of INI files (sections in square brackets, "key=value"
// lines) with the lookups the language configuration needs: the keys of a
// section in file order and a key's value with a default, section and key
// names compared without regard to letter case.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class IniFile {
  public:
    // Reads and parses the file; false when it cannot be read.
    bool Load(const std::string& path);
    // Parses text held in memory.
    void Parse(std::string_view text);

    bool HasSection(std::string_view section) const;
    // The keys of a section in the order they appear (first occurrence of
    // each), empty for a missing section.
    const std::vector<std::string>& Keys(std::string_view section) const;
    // The value of a key, or defaultValue when the section or key is missing.
    std::string Value(std::string_view section, std::string_view key,
                      std::string_view defaultValue) const;

  private:
    struct Section {
        std::vector<std::string> keys;
        std::unordered_map<std::string, std::string> values;  // lower-cased key
    };
    static std::string Lower(std::string_view text);
    const Section* FindSection(std::string_view section) const;

    std::unordered_map<std::string, Section> sections_;  // lower-cased name
};
