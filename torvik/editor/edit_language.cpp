// The language configuration of SECEditBuffer: colours and comment
// delimiters from the profile, the word-character tables, the keyword file
// (an INI file) with its 2048-slot open-addressing keyword table, and the
// comment and quote tests the colouring is built on.
#include <unistd.h>

#include <sys/stat.h>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ansi_chars.h"
#include "edit_buffer.h"
#include "edit_find_bytes.h"

namespace {

// Comment delimiters read from the profile are cut to this many bytes.
constexpr int kMaxDelimiter = 15;
// At most this many bytes of each character list in the profile are entered in a table.
constexpr int kMaxCharList = 255;
// Words are copied and hashed up to this many bytes, so a longer word is looked up by its first
// 259 bytes.
constexpr int kMaxWordCopy = 259;
constexpr int kTableWordLimit = 23;   // shorter words are looked up in the table
constexpr int kStoredKeyLimit = 24;   // shorter keys are stored in the table
// Keys are taken in file order until their sizes, plus one separator each and one closing byte,
// would pass this total; every key after that is ignored.
constexpr int kKeyListBytes = 39321;  // room for the NUL-separated key list
// Passed as the default of an ini lookup: getting the same text back is read as the key being
// absent.
constexpr char kNoColor[] = "godzilla";

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// An empty result when readlink fails, so a relative keyword file is then used as given; on
// success the folder keeps its trailing slash, ready for a file name to be appended.
std::string ProgramDirectory() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return {};
    }
    std::string program(path, length);
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, giving an empty folder.
    return program.substr(0, program.rfind('/') + 1);
}

// The name of a file without its folder and extension ("bas" for "x/bas.kwd").
std::string BaseName(const std::string& path) {
    // The same npos wrap keeps a name without a folder whole, and a name without a dot keeps its
    // full length.
    std::string name = path.substr(path.rfind('/') + 1);
    return name.substr(0, name.rfind('.'));
}

std::string Upper(std::string text) {
    for (char& c : text) {
        c = ansi::ToUpper(c);
    }
    return text;
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

bool EqualIgnoringCase(const char* a, const char* b, int length) {
    for (int i = 0; i < length; ++i) {
        if (ansi::ToUpper(a[i]) != ansi::ToUpper(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

// InQuotes for every position of one text (its NUL at length), from one
// pass: the parity of the quotes counted before each position and the last
// quote that could close a string. Scanning a line for delimiters outside
// quotes then stays linear in its length.
class SECEditQuoteMap {
  public:
    // Counts quotes once, left to right; oddBefore_ has length + 1 entries so the position of the
    // terminating NUL can be asked too.
    SECEditQuoteMap(const char* text, int length) : oddBefore_(length + 1) {
        int count = 0;
        for (int i = 0; i < length; ++i) {
            oddBefore_[i] = count % 2;
            if (IsQuote(text[i])) {
                const bool escaped = i > 0 && text[i - 1] == '\\';
                // The first quote always counts, even after a backslash; later ones count only
                // when not escaped.
                count += count == 0 || !escaped;
                // lastClosing_ ends as the offset of the last unescaped quote, or -1 when there is
                // none.
                lastClosing_ = escaped ? lastClosing_ : i;
            }
        }
        oddBefore_[length] = count % 2;
    }

    // For a "b" c (length 7), quotes at 2 and 4: position 3 has one quote before it and 4 >= 3, so
    // it is inside; position 5 has two and is outside; the opening quote at 2 is outside.
    bool InQuotes(int position) const { return oddBefore_[position] && lastClosing_ >= position; }

  private:
    std::vector<uint8_t> oddBefore_;
    int lastClosing_ = -1;
};

// --- Loading ---

void SECEditBuffer::LoadLanguage() {
    // Both are dropped so the next lookup reads the keyword file again, which may change with the
    // profile section.
    keywordTable.reset();
    keywordIni_.reset();
    // Reset because LoadKeywords may have switched it to the file's base name.
    keywordSection = "Keywords";
    SECEditProfile& profile = Profile();
    keywordFile = profile.GetProfileString(profileSection, "Keywords", "Default.ini");
    // A relative name that does not exist from the working folder is taken beside the program; an
    // absolute name is kept as it is even when the file is missing.
    if (!FileExists(keywordFile) && (keywordFile.empty() || keywordFile[0] != '/')) {
        keywordFile = ProgramDirectory() + keywordFile;
    }
    // LoadKeywords turns colouring off again when no keywords can be loaded.
    colouring = profile.GetProfileInt(profileSection, "Chroma", 0);
    auto color = [&](const char* name, const char* fallback) {
        return ParseColor(profile.GetProfileString(profileSection, name, fallback).c_str());
    };
    commentColor = color("Comment", "0,128,0");
    keywordColor = color("Keyword", "0,0,255");
    quoteColor = color("Quote", "255,0,0");
    textColor = color("Default Text", "0,0,0");
    backgroundColor = color("Background", "255,255,255");
    auto delimiter = [&](const char* name) {
        return profile.GetProfileString(profileSection, name, "").substr(0, kMaxDelimiter);
    };
    commentStart1 = delimiter("Comment Start 1");
    commentStart2 = delimiter("Comment Start 2");
    commentEnd1 = delimiter("Comment End 1");
    commentEnd2 = delimiter("Comment End 2");
    autoIndent = profile.GetProfileInt(profileSection, "Autoindent", 1);
    caseSensitive = profile.GetProfileInt(profileSection, "Case", 0);
    // Must come after caseSensitive is read: LoadKeywords stores keys upper-cased unless case
    // matters.
    LoadCharTables();
    LoadKeywords();
}

void SECEditBuffer::LoadCharTables() {
    // All three tables are cleared first, so with no profile section no extra word, terminator or
    // start bytes remain from an earlier language.
    std::fill(std::begin(wordChars), std::end(wordChars), false);
    std::fill(std::begin(terminatorChars), std::end(terminatorChars), false);
    std::fill(std::begin(startChars), std::end(startChars), false);
    if (profileSection.empty()) {
        return;
    }
    auto fill = [&](const char* name, bool* table) {
        std::string chars = Profile().GetProfileString(profileSection, name, "");
        for (char c : chars.substr(0, kMaxCharList)) {
            // Indexed by the byte taken as unsigned, so bytes above 127 land in entries 128 to
            // 255.
            table[static_cast<unsigned char>(c)] = true;
        }
    };
    fill("Extra word chars", wordChars);
    fill("Terminator chars", terminatorChars);
    fill("Start chars", startChars);
}

const IniFile* SECEditBuffer::KeywordIni() {
    // The parsed file is kept once loaded; a failed load keeps nothing, so each later call tries
    // to read the file again.
    if (!keywordIni_) {
        auto ini = std::make_unique<IniFile>();
        if (!ini->Load(keywordFile)) {
            return nullptr;
        }
        keywordIni_ = std::move(ini);
    }
    return keywordIni_.get();
}

int SECEditBuffer::LoadKeywords() {
    keywordTable.reset();
    const IniFile* ini = KeywordIni();
    if (!ini) {
        colouring = 0;
        return 0;
    }
    if (ini->Keys(keywordSection).empty()) {
        // A file without [Keywords] lists them under its own base name.
        keywordSection = BaseName(keywordFile);
    }
    const std::vector<std::string>& keys = ini->Keys(keywordSection);
    if (keys.empty()) {
        colouring = 0;
        return 0;
    }
    keywordTable = std::make_unique<SECEditKeywordSlot[]>(SECEditKeywordSlots);
    int listBytes = 1;  // the list's closing NUL
    int stored = 0;
    for (const std::string& key : keys) {
        // Counted before the size checks, so keys too long for the table still use up the budget.
        listBytes += static_cast<int>(key.size()) + 1;
        if (listBytes > kKeyListBytes) {
            break;
        }
        // One slot always stays empty so every probe ends.
        if (key.size() >= kStoredKeyLimit || stored == SECEditKeywordSlots - 1) {
            // Keys of 24 bytes or more are not stored; LookUpKeyword sends words of 23 bytes or
            // more to the ini file instead.
            continue;
        }
        // The stored form is hashed, so it must match NextKeyword's copy: upper-cased unless case
        // matters.
        std::string text = caseSensitive ? key : Upper(key);
        int slot = KeywordHash(text.data(), static_cast<int>(text.size()));
        // Linear probing: a taken slot passes to the next one, wrapping from the last slot to 0.
        while (keywordTable[slot].text[0]) {
            slot = (slot + 1) % SECEditKeywordSlots;
        }
        std::memcpy(keywordTable[slot].text, text.c_str(), text.size() + 1);
        keywordTable[slot].length = static_cast<int>(text.size());
        // -1 marks a colour not resolved yet; ParseColor's results fit in 24 bits and never equal
        // it.
        keywordTable[slot].color = -1;
        ++stored;
    }
    // Also 1 when no key was stored; the table is then all empty and every short lookup misses at
    // its first slot.
    return 1;
}

// --- Words and keywords ---

bool SECEditBuffer::IsWordChar(unsigned char c) const {
    // Letters and digits, plus the profile's extra word chars; callers such as ScanWord add "_"
    // themselves.
    return ansi::IsAlnum(static_cast<char>(c)) || wordChars[c];
}

// Where the words of a NUL-terminated line end: before its line end.
const char* SECEditBuffer::TextEndOf(const char* text) const {
    const int length = static_cast<int>(std::strlen(text));
    // Only the first byte of lineEnd is compared, at the place where a line end of lineEndLength
    // bytes would begin.
    if (length >= lineEndLength && text[length - lineEndLength] == lineEnd[0]) {
        return text + length - lineEndLength;
    }
    return text + length;
}

const char* SECEditBuffer::NextWord(const char* text, int* length) const {
    // Null text, empty text or a single byte hold no word.
    if (!text || !text[0] || !text[1]) {
        return nullptr;
    }
    return ScanWord(text, TextEndOf(text), length);
}

const char* SECEditBuffer::ScanWord(const char* p, const char* end, int* length) const {
    auto isWordByte = [this](char c) { return c == '_' || IsWordChar(static_cast<uint8_t>(c)); };
    while (p < end && !isWordByte(*p)) {
        ++p;
    }
    if (p >= end) {
        return nullptr;
    }
    const char* q = p;
    while (q < end && isWordByte(*q)) {
        // With "$" both an extra word char and a start char, "a$b" yields "a", and the next scan
        // yields "$b".
        if (q > p && startChars[static_cast<uint8_t>(*q)]) {
            break;  // a start byte begins the next word
        }
        // With "!" both an extra word char and a terminator, "ab!c" yields "ab!" with length 3.
        if (terminatorChars[static_cast<uint8_t>(*q++)]) {
            break;  // a terminator ends the word after itself
        }
    }
    *length = static_cast<int>(q - p);
    return p;
}

// For "AB": 65 * 33 + 66 = 2211, and 2211 & 0x7FF = 163.
int SECEditBuffer::KeywordHash(const char* text, int length) {
    length = std::min(length, kMaxWordCopy);
    uint32_t hash = 0;
    for (int i = 0; i < length; ++i) {
        // Bytes above 127 add negative amounts; the arithmetic wraps in uint32, so storing and
        // looking up give the same slot.
        hash = hash * 33 +
               static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(text[i])));
    }
    return static_cast<int>(hash & 0x7FF);
}

// Whether word (already upper-cased unless matching case) is a keyword;
// color receives its colour, resolved once per table slot.
bool SECEditBuffer::LookUpKeyword(const char* word, int length, uint32_t* color) {
    // Words this long never enter the table: the ini file is asked directly, and the colour is
    // resolved again on every call.
    if (length >= kTableWordLimit) {
        const IniFile* ini = KeywordIni();
        std::string key(word, length);
        if (!ini || ini->Value(keywordSection, key, kNoColor) == kNoColor) {
            return false;
        }
        *color = KeywordColor(key.c_str());
        return true;
    }
    // The table must exist, since FindKeyword loads it before scanning; the probe ends at an empty
    // slot, of which LoadKeywords keeps at least one.
    for (int slot = KeywordHash(word, length);; slot = (slot + 1) % SECEditKeywordSlots) {
        SECEditKeywordSlot& entry = keywordTable[slot];
        if (!entry.text[0]) {
            return false;
        }
        const bool same =
            entry.length == length && (caseSensitive ? std::memcmp(entry.text, word, length) == 0
                                                     : EqualIgnoringCase(entry.text, word, length));
        if (same) {
            if (entry.color == -1) {
                // Resolved on the first hit and kept in the slot for later lookups.
                entry.color = static_cast<int32_t>(KeywordColor(entry.text));
            }
            *color = static_cast<uint32_t>(entry.color);
            return true;
        }
    }
}

int SECEditBuffer::FindKeyword(const char** cursor, int* start, int* end) {
    // A failed load leaves no table, so the next call tries to load again.
    if (!keywordTable && !LoadKeywords()) {
        return 0;
    }
    const char* text = *cursor;
    if (!text || !text[0]) {
        return 0;
    }
    int length = 0;
    // Words are scanned only up to before the line end; the full length bounds the two-byte rule
    // in NextKeyword.
    const char* word = NextKeyword(text, TextEndOf(text), text + std::strlen(text), &length);
    if (!word) {
        return 0;
    }
    *start = static_cast<int>(word - text);
    *end = *start + length;
    *cursor = word;
    return 1;
}

// The next keyword at or after p: words end at wordsEnd (before the line
// end), the text at textEnd. Sets foundKeywordColor.
const char* SECEditBuffer::NextKeyword(const char* p, const char* wordsEnd, const char* textEnd,
                                       int* length) {
    char copy[kMaxWordCopy + 1];
    while (textEnd - p >= 2) {  // a text of fewer than 2 bytes has no word
        const char* word = ScanWord(p, wordsEnd, length);
        if (!word) {
            return nullptr;
        }
        const int copied = std::min(*length, kMaxWordCopy);
        for (int i = 0; i < copied; ++i) {
            copy[i] = caseSensitive ? word[i] : ansi::ToUpper(word[i]);
        }
        copy[copied] = 0;
        uint32_t color = 0;
        if (LookUpKeyword(copy, copied, &color)) {
            foundKeywordColor = color;
            return word;
        }
        // After a word that is no keyword, the scan resumes at its end.
        p = word + *length;
    }
    return nullptr;
}

uint32_t SECEditBuffer::KeywordColor(const char* keyword) {
    const IniFile* ini = KeywordIni();
    if (!ini) {
        return keywordColor;
    }
    // A keyword's value names an entry of [Colors], "1" when the value is missing; that entry
    // holds the "r,g,b" text.
    const std::string name = ini->Value(keywordSection, keyword, "1");
    const std::string text = ini->Value("Colors", name, kNoColor);
    return text == kNoColor ? keywordColor : ParseColor(text.c_str());
}

uint32_t SECEditBuffer::ParseColor(const char* text) {
    uint32_t color = 0;
    for (int field = 0; field < 3 && text; ++field) {
        const char* comma = std::strchr(text, ',');
        size_t length = comma ? static_cast<size_t>(comma - text) : std::strlen(text);
        std::string digits(text, std::min<size_t>(length, 7));
        // Each field is read from at most 7 bytes and kept to its low 8 bits: "300" gives 44.
        const uint32_t value = static_cast<uint32_t>(std::atoi(digits.c_str())) & 0xFF;
        // Red goes in the low byte: "0,128,0" gives 128 << 8 = 0x008000, and missing fields stay
        // 0, so "255" gives 0x0000FF.
        color |= value << (8 * field);
        text = comma ? comma + 1 : nullptr;
    }
    return color;
}

// --- Comments and quotes ---

int SECEditBuffer::AddCommentPair(const char* start, const char* end) {
    if (!start || !*start || commentStart1 == start || commentStart2 == start) {
        return -1;
    }
    for (const auto& pair : commentPairs) {
        if (pair.first == start) {
            return -1;
        }
    }
    commentPairs.emplace_back(start, end ? end : "");
    // Kinds 1 and 2 are the profile's delimiters, so the first added pair is kind 3.
    return static_cast<int>(commentPairs.size()) - 1 + 3;
}

const char* SECEditBuffer::FindFirst(std::string& delimiter, const char* text, int length) {
    const int size = static_cast<int>(delimiter.size());
    if (size == 0 || !text) {
        return nullptr;
    }
    if (!caseSensitive) {
        // The delimiter is upper-cased in place, so a member passed here stays upper-cased after
        // the call.
        for (char& c : delimiter) {
            c = ansi::ToUpper(c);
        }
    }
    // A plain scan that tries every offset where the whole delimiter still fits.
    for (int i = 0; i + size <= length; ++i) {
        bool match = true;
        for (int k = 0; k < size && match; ++k) {
            const char c = caseSensitive ? text[i + k] : ansi::ToUpper(text[i + k]);
            match = c == delimiter[k];
        }
        if (match) {
            return text + i;
        }
    }
    return nullptr;
}

const char* SECEditBuffer::FindLast(const std::string& delimiter, const char* text, int length) {
    if (!text || length <= 0) {
        return nullptr;
    }
    // An empty delimiter finds nothing, since SECEditFindLastBytes returns null for it.
    return SECEditFindLastBytes(text, static_cast<size_t>(length), delimiter.data(),
                                delimiter.size());
}

bool SECEditBuffer::InQuotes(const char* text, int position) {
    int count = 0;
    for (int i = 0; i < position && text[i]; ++i) {
        // The same counting as SECEditQuoteMap, repeated for every call; the scan also stops at a
        // NUL.
        if (IsQuote(text[i]) && (count == 0 || i == 0 || text[i - 1] != '\\')) {
            ++count;
        }
    }
    if (count % 2 == 0) {
        return false;
    }
    // Inside only when an unescaped quote at or after the position can close the string.
    for (int i = position; text[i]; ++i) {
        if (IsQuote(text[i]) && (i == 0 || text[i - 1] != '\\')) {
            return true;
        }
    }
    return false;
}

int SECEditBuffer::FindCommentStart(const char* text, int length, int* kind) {
    const char* first = FindFirst(commentStart1, text, length);
    const char* second = FindFirst(commentStart2, text, length);
    const char* best = nullptr;
    int bestKind = 0;
    // On equal offsets kind 2 wins; a pair replaces the choice only when strictly earlier.
    if (first && (!second || first < second)) {
        best = first;
        bestKind = 1;
    } else if (second) {
        best = second;
        bestKind = 2;
    }
    for (size_t i = 0; i < commentPairs.size(); ++i) {
        const char* found = FindFirst(commentPairs[i].first, text, length);
        if (found && (!best || found < best)) {
            best = found;
            bestKind = static_cast<int>(i) + 3;
        }
    }
    // A start inside quotes means no comment on the rest of the line.
    if (!best || InQuotes(text, static_cast<int>(best - text))) {
        return -1;
    }
    *kind = bestKind;
    return static_cast<int>(best - text);
}

int SECEditBuffer::FindCommentEnd(const char* text, int length, int kind) {
    std::string* end = nullptr;
    if (kind == 1) {
        end = &commentEnd1;
    } else if (kind == 2) {
        end = &commentEnd2;
    } else if (kind >= 3 && kind - 3 < static_cast<int>(commentPairs.size())) {
        end = &commentPairs[kind - 3].second;
    } else {
        // 0 for a kind that names no delimiter.
        return 0;
    }
    if (end->empty()) {
        // A delimiter without an end is a line comment: it runs to the line's length.
        return length;
    }
    if (length < static_cast<int>(end->size())) {
        return length;
    }
    const char* found = FindFirst(*end, text, length);
    // Only for kind 2 does an end inside quotes count as not found; no later end is looked for.
    if (!found || (kind == 2 && InQuotes(text, static_cast<int>(found - text)))) {
        return length;
    }
    return static_cast<int>(found - text) + static_cast<int>(end->size());
}

// Offset of the earliest line-comment start outside quotes, or INT_MAX.
int SECEditBuffer::FirstLineCommentStart(const char* text, int length, const char* other,
                                         const SECEditQuoteMap& quotes) {
    int earliest = INT_MAX;
    // Takes the delimiter by value, so FindFirst's upper-casing never touches the members.
    auto consider = [&](std::string delimiter) {
        const char* found = FindFirst(delimiter, text, length);
        if (found && !quotes.InQuotes(static_cast<int>(found - text))) {
            earliest = std::min(earliest, static_cast<int>(found - text));
        }
    };
    // Only a start without an end opens a line comment.
    if (commentEnd1.empty()) {
        consider(commentStart1);
    }
    if (commentEnd2.empty()) {
        consider(commentStart2);
    }
    if (other) {
        consider(other);
    }
    for (const auto& pair : commentPairs) {
        if (pair.second.empty()) {
            consider(pair.first);
        }
    }
    return earliest;
}

// Offset of the last block-comment start on a line (its NUL at length) that
// is neither in quotes nor after a line comment, or -1.
int SECEditBuffer::LastBlockStart(const char* text, int length, const std::string& start,
                                  const char* other) {
    const SECEditQuoteMap quotes(text, length);
    const int lineComment = FirstLineCommentStart(text, length, other, quotes);
    const int size = static_cast<int>(start.size());
    for (int at = std::min(length - size, lineComment - 1); at >= 0; --at) {
        if (std::memcmp(text + at, start.data(), size) == 0 && !quotes.InQuotes(at)) {
            return at;
        }
    }
    return -1;
}

bool SECEditBuffer::ContainsEndOutsideQuotes(const char* text, int length, const std::string& end) {
    const SECEditQuoteMap quotes(text, length);
    // A copy, since FindFirst may upper-case what it is given.
    std::string delimiter = end;
    for (int from = 0; from < length;) {
        const char* found = FindFirst(delimiter, text + from, length - from);
        if (!found) {
            return false;
        }
        if (!quotes.InQuotes(static_cast<int>(found - text))) {
            return true;
        }
        // A quoted end is passed over; the search resumes one byte after its start.
        from = static_cast<int>(found - text) + 1;
    }
    return false;
}

bool SECEditBuffer::IsInComment(SECEditLine* line, const char* start, const char* end,
                                const char* other) {
    if (!start || !end || !*start || !*end) {
        return false;  // line comments never continue
    }
    const std::string startText = start;
    const std::string endText = end;
    // Walks back from the line before; the first line holding a block start decides.
    for (SECEditLine* opener = line->prev; opener; opener = opener->prev) {
        // A missing or empty line ends the search: a block comment does not carry across it.
        if (!opener->text || opener->length == 0) {
            return false;
        }
        const int at = LastBlockStart(opener->text, opener->length, startText, other);
        if (at < 0) {
            continue;
        }
        const int after = at + static_cast<int>(startText.size());
        // The quote map covers only the text after the start, so quotes before it are not counted.
        if (ContainsEndOutsideQuotes(opener->text + after, opener->length - after, endText)) {
            return false;
        }
        // The lines in between held no block start, so any end outside quotes on them, or any
        // empty line, closes the comment.
        for (SECEditLine* between = opener->next; between != line; between = between->next) {
            if (!between->text || between->length == 0 ||
                ContainsEndOutsideQuotes(between->text, between->length, endText)) {
                return false;
            }
        }
        return true;
    }
    return false;
}

bool SECEditBuffer::LineStartsInComment(SECEditLine* line, int* kind) {
    // The other start is passed only when it is a line comment, so a block start after it on the
    // same line counts as part of that comment.
    const char* other1 = commentEnd2.empty() ? commentStart2.c_str() : nullptr;
    if (IsInComment(line, commentStart1.c_str(), commentEnd1.c_str(), other1)) {
        *kind = 1;
        return true;
    }
    const char* other2 = commentEnd1.empty() ? commentStart1.c_str() : nullptr;
    if (IsInComment(line, commentStart2.c_str(), commentEnd2.c_str(), other2)) {
        *kind = 2;
        return true;
    }
    // The first kind that holds wins: the profile's two kinds before the added pairs.
    for (size_t i = 0; i < commentPairs.size(); ++i) {
        if (IsInComment(line, commentPairs[i].first.c_str(), commentPairs[i].second.c_str(),
                        nullptr)) {
            *kind = static_cast<int>(i) + 3;
            return true;
        }
    }
    return false;
}
