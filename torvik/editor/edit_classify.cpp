// Classification of one painted line into per-column attributes: keywords,
// then comments, then strings; the painter draws runs of equal attribute.
#include <algorithm>
#include <cstring>

#include "edit_buffer.h"

namespace {

void MarkColumns(std::vector<uint8_t>& attrs, int from, int to, uint8_t bit) {
    to = std::min(to, static_cast<int>(attrs.size()));
    for (int i = std::max(from, 0); i < to; ++i) {
        attrs[i] |= bit;
    }
}

bool InComment(const std::vector<uint8_t>& attrs, int i) {
    return (attrs[i] & SECEditAttrComment) != 0;
}

// Strings: a quote outside comments opens one, the next equal quote outside
// comments closes it, a backslash skips the byte after it; only the columns
// strictly between the quotes count, and an unclosed string counts nothing.
void MarkStrings(const char* text, std::vector<uint8_t>& attrs) {
    const int length = static_cast<int>(attrs.size());
    for (int open = 0; open < length; ++open) {
        const char quote = text[open];
        if ((quote != '"' && quote != '\'') || InComment(attrs, open)) {
            continue;
        }
        int close = open + 1;
        while (close < length && (InComment(attrs, close) || text[close] != quote)) {
            close += !InComment(attrs, close) && text[close] == '\\' ? 2 : 1;
        }
        if (close < length) {
            MarkColumns(attrs, open + 1, close, SECEditAttrString);
            open = close;
        }
    }
}

}  // namespace

void SECEditBuffer::ClassifyLine(SECEditLine* line, const char* expanded, int length,
                                 std::vector<uint8_t>& attrs,
                                 std::vector<SECEditKeywordRun>& keywords) {
    attrs.assign(std::max(length, 0), SECEditAttrText);
    keywords.clear();
    if (!colouring || length <= 0) {
        return;
    }
    // Keywords (the line end and the text end found once for the line).
    if (keywordTable || LoadKeywords()) {
        const char* textEnd = expanded + std::strlen(expanded);
        const char* wordsEnd = TextEndOf(expanded);
        int width = 0;
        for (const char* word = expanded;
             (word = NextKeyword(word, wordsEnd, textEnd, &width)) != nullptr; word += width) {
            const int column = static_cast<int>(word - expanded);
            if (column >= length) {
                break;
            }
            MarkColumns(attrs, column, column + width, SECEditAttrKeyword);
            keywords.push_back({column, std::min(column + width, length), foundKeywordColor});
        }
    }
    // Comments.
    int kind = 0;
    int comment = LineStartsInComment(line, &kind) ? 0 : FindCommentStart(expanded, length, &kind);
    while (comment >= 0 && comment < length) {
        const int extent = FindCommentEnd(expanded + comment, length - comment, kind);
        if (extent <= 0) {
            break;
        }
        MarkColumns(attrs, comment, comment + extent, SECEditAttrComment);
        const int next = comment + extent;
        const int found =
            next < length ? FindCommentStart(expanded + next, length - next, &kind) : -1;
        comment = found < 0 ? -1 : next + found;
    }
    MarkStrings(expanded, attrs);
}

uint32_t SECEditBuffer::AttributeColor(uint8_t attr) const {
    if (attr & SECEditAttrComment) {
        return commentColor;
    }
    if (attr & SECEditAttrString) {
        return quoteColor;
    }
    return attr & SECEditAttrKeyword ? foundKeywordColor : textColor;
}
