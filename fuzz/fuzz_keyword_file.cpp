// Fuzz target of the INI reader and the keyword file: the input's first byte
// picks matching with or without case, the rest is a bas.kwd. The INI reader
// must list each key of a section once and find its value again, and every
// keyword the buffer loaded into its table (or looks up in the file, for
// long ones) must be found again by FindKeyword in a line holding only that
// keyword, letters above 127 included. Keys are the same without regard to
// the case of Windows-1252 letters, as the engine folds them.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "ansi_chars.h"
#include "edit_buffer.h"
#include "fuzz_files.h"
#include "ini_file.h"

namespace {

constexpr char kMissing[] = "\nmissing";  // a value never holds a line end
constexpr size_t kKeyListBytes = 39321;  // the keyword list's room, its NUL included
constexpr size_t kStoredKeyLimit = 24;   // longer keys are kept out of the table
constexpr size_t kMaxWordCopy = 259;     // the longest word compared whole
constexpr int kTableKeys = SECEditKeywordSlots - 1;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

std::string Lower(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        c = ansi::ToLower(c);
    return out;
}

void CheckSection(const IniFile& parsed, std::string_view section) {
    std::set<std::string> seen;
    for (const std::string& key : parsed.Keys(section)) {
        Require(!key.empty());
        Require(seen.insert(Lower(key)).second);
        Require(parsed.HasSection(section));
        Require(parsed.Value(section, key, kMissing) != kMissing);
    }
}

bool FindableAlone(const SECEditBuffer& buffer, const std::string& key) {
    for (char c : key) {
        if (c != '_' && !buffer.IsWordChar(static_cast<unsigned char>(c)))
            return false;
    }
    return key.size() >= 2 && key.size() <= kMaxWordCopy;
}

// The keys LoadKeywords puts in the table or leaves to the file: those that
// fit the key list, of which the short ones only while the table has room.
void CheckKeywords(SECEditBuffer& buffer, const IniFile& ini) {
    if (!buffer.keywordTable)
        return;
    size_t listBytes = 1;
    int stored = 0;
    for (const std::string& key : ini.Keys(buffer.keywordSection)) {
        listBytes += key.size() + 1;
        if (listBytes > kKeyListBytes)
            break;
        const bool shortKey = key.size() < kStoredKeyLimit;
        const bool held = !shortKey || stored < kTableKeys;
        stored += shortKey && stored < kTableKeys;
        if (!held || !FindableAlone(buffer, key))
            continue;
        const char* cursor = key.c_str();
        int start = -1;
        int end = -1;
        Require(buffer.FindKeyword(&cursor, &start, &end) == 1);
        Require(start == 0 && end == static_cast<int>(key.size()) && cursor == key.c_str());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string path = fuzz_files::Folder("fuzz_keyword_file") + "/bas.kwd";
    fuzz_files::WriteFile(path, text);

    IniFile parsed;
    parsed.Parse(text);
    CheckSection(parsed, "Keywords");
    CheckSection(parsed, "bas");
    CheckSection(parsed, "Colors");

    // One buffer for every input (making one costs more than a run); each
    // run loads its language again, the keyword file and table included.
    static SECEditMemoryProfile profile;
    static SECEditBuffer* buffer = new SECEditBuffer(&profile);
    profile.WriteProfileString("Lang", "Keywords", path);
    profile.WriteProfileInt("Lang", "Chroma", 1);
    profile.WriteProfileInt("Lang", "Case", data[0] & 1);
    buffer->profileSection = "Lang";
    buffer->LoadSettings();
    CheckKeywords(*buffer, parsed);
    return 0;
}
