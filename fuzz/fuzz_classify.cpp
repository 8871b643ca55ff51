// Fuzz target of the line classification for colouring, with the program's
// own BASIC settings and the shipped keyword file: the input's first byte
// picks the tab size and whether tabs are shown, the rest (up to a NUL) is a
// text whose every line is expanded as the painter expands it and then
// classified. Each display column gets exactly one attribute byte: text,
// with keyword, string or comment bits on it and a string never inside a
// comment; keyword runs lie in the line, in order, and cover exactly the
// keyword columns.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "edit_buffer.h"

namespace {

constexpr uint8_t kKnownBits =
    SECEditAttrText | SECEditAttrKeyword | SECEditAttrString | SECEditAttrComment;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// The editor section as the program writes it at every start.
SECEditBuffer& BasicBuffer() {
    static SECEditMemoryProfile profile;
    static SECEditBuffer* buffer = [] {
        profile.WriteProfileInt("Editor", "Chroma", 1);
        profile.WriteProfileString("Editor", "Keywords", TORVIK_KEYWORD_FILE);
        profile.WriteProfileString("Editor", "Extra word chars", "#");
        profile.WriteProfileString("Editor", "Comment Start 1", "rem");
        profile.WriteProfileString("Editor", "Comment Start 2", "'");
        profile.WriteProfileInt("Editor", "Case", 0);
        auto* made = new SECEditBuffer(&profile);
        made->profileSection = "Editor";
        made->LoadSettings();
        Require(made->colouring && made->keywordTable);
        return made;
    }();
    return *buffer;
}

void CheckAttributes(const std::vector<uint8_t>& attrs,
                     const std::vector<SECEditKeywordRun>& keywords, int length) {
    Require(static_cast<int>(attrs.size()) == length);
    for (uint8_t attr : attrs) {
        Require((attr & SECEditAttrText) && (attr & ~kKnownBits) == 0);
        Require((attr & SECEditAttrString) == 0 || (attr & SECEditAttrComment) == 0);
    }
    int column = 0;
    for (const SECEditKeywordRun& run : keywords) {
        Require(run.start >= column && run.start < run.end && run.end <= length);
        for (; column < run.end; ++column)
            Require(((attrs[column] & SECEditAttrKeyword) != 0) == (column >= run.start));
    }
    for (; column < length; ++column)
        Require((attrs[column] & SECEditAttrKeyword) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    SECEditBuffer& buffer = BasicBuffer();
    buffer.SetTabSize(1 + (data[0] >> 1) % 8);
    buffer.showTabs = data[0] & 1;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    buffer.FreeLines(buffer.head);
    buffer.head = buffer.SplitIntoLines(text.c_str());
    if (!buffer.head)
        buffer.head = buffer.NewLine(32);
    buffer.lineCount = buffer.Renumber(buffer.head);

    std::string expanded;
    std::vector<uint8_t> attrs;
    std::vector<SECEditKeywordRun> keywords;
    for (SECEditLine* line = buffer.head; line; line = line->next) {
        SECEditBuffer::ExpandTabs(line->text ? line->text : "", buffer.TextEnd(line),
                                  buffer.tabSize, buffer.lineEndLength,
                                  buffer.showTabs ? '\xbb' : ' ', expanded);
        const int length = static_cast<int>(expanded.size());
        Require(length == buffer.OffsetToColumn(line, buffer.TextEnd(line)));
        buffer.ClassifyLine(line, expanded.c_str(), length, attrs, keywords);
        CheckAttributes(attrs, keywords, length);
    }
    return 0;
}
