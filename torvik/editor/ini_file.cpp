// The INI reader: one pass over the text builds a map of sections, each with
// its keys in file order and their values. Lines that are neither a section
// header nor contain "=" are ignored, as are comment lines starting with ';'.
// Keys and values are trimmed of surrounding blanks; the first occurrence of
// a repeated section or key wins for its value. Names are compared without
// regard to the case of Windows-1252 letters.
#include "ini_file.h"

#include <cctype>
#include <fstream>
#include <iterator>

#include "ansi_chars.h"

namespace {

std::string_view Trim(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) {
        ++begin;
    }
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    return text.substr(begin, end - begin);
}

}  // namespace

// Folds with the editor's own Windows-1252 table, the one the keyword code
// upper-cases words with: a key holding a letter above 127 is found again by
// a lookup of the same word in the other case.
std::string IniFile::Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = ansi::ToLower(c);
    }
    return out;
}

bool IniFile::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Parse(text);
    return true;
}

void IniFile::Parse(std::string_view text) {
    sections_.clear();
    Section* current = nullptr;
    while (!text.empty()) {
        size_t newline = text.find_first_of("\r\n");
        std::string_view line = Trim(text.substr(0, newline));
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        if (line.empty() || line[0] == ';') {
            continue;
        }
        if (line[0] == '[') {
            size_t close = line.find(']');
            std::string_view name = Trim(line.substr(
                1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            current = &sections_[Lower(name)];
            continue;
        }
        size_t equals = line.find('=');
        if (!current || equals == std::string_view::npos) {
            continue;
        }
        std::string_view key = Trim(line.substr(0, equals));
        if (key.empty()) {
            continue;
        }
        auto [it, added] = current->values.emplace(Lower(key), Trim(line.substr(equals + 1)));
        if (added) {
            current->keys.emplace_back(key);
        }
    }
}

const IniFile::Section* IniFile::FindSection(std::string_view section) const {
    auto it = sections_.find(Lower(section));
    return it == sections_.end() ? nullptr : &it->second;
}

bool IniFile::HasSection(std::string_view section) const {
    return FindSection(section) != nullptr;
}

const std::vector<std::string>& IniFile::Keys(std::string_view section) const {
    static const std::vector<std::string> none;
    const Section* found = FindSection(section);
    return found ? found->keys : none;
}

std::string IniFile::Value(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const {
    const Section* found = FindSection(section);
    if (found) {
        auto it = found->values.find(Lower(key));
        if (it != found->values.end()) {
            return it->second;
        }
    }
    return std::string(defaultValue);
}
