// terminal_text_test.cpp - decoding the board's bytes for the terminal, and
// typed characters back to bytes.
#include "terminal_text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One decoding scenario, named so that SCOPED_TRACE tells a failing case apart from the others.
struct DecodeCase {
    const char* name;
    // Fed in order to one decoder, so state such as a CR ending one block carries into the next.
    std::vector<std::string> blocks;  // received one after the other
    const char16_t* shown;
};

TEST(TerminalText, DecodesBlocksAsTheTerminalShowsThem) {
    const DecodeCase cases[] = {
        {"CR LF is one line break", {"a\r\nb"}, u"a\nb"},
        {"CR LF split across blocks", {"a\r", "\nb"}, u"a\nb"},
        {"lone CR and lone LF each break", {"a\rb\nc"}, u"a\nb\nc"},
        {"CR CR LF is two breaks", {"a\r\r\nb"}, u"a\n\nb"},
        {"LF after a block not ending in CR", {"a", "\nb"}, u"a\nb"},
        {"Windows-1252 upper half", {"\x80\x85\x99\xe9\xff"}, u"\u20ac\u2026\u2122\u00e9\u00ff"},
        {"undefined 1252 bytes keep C1 points", {"\x81\x9d"}, u"\u0081\u009d"},
        {"zero bytes show nothing, the rest shows", {std::string("a\0b", 3)}, u"ab"},
        {"tab and backspace kept, bell dropped", {"a\tb\b\x07"}, u"a\tb\b"},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh decoder per case, so a CR left pending by one case cannot change how the next
        // case's first byte is read.
        TerminalText decoder;
        QString shown;
        for (const std::string& block : c.blocks)
            shown += decoder.decode(block.data(), int(block.size()));
        EXPECT_EQ(shown, QString::fromUtf16(c.shown));
    }
}

TEST(TerminalText, TypedCharactersMapBackToTheirBytes) {
    // Every byte from 0x20 through 0xFF must come back unchanged through charOfByte and then
    // byteOfChar; the control bytes below 0x20 are not checked here.
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        const QChar ch = TerminalText::charOfByte(static_cast<unsigned char>(byte));
        char back = 0;
        ASSERT_TRUE(TerminalText::byteOfChar(ch, &back)) << byte;
        EXPECT_EQ(static_cast<unsigned char>(back), byte);
    }
    char unused = 0;
    // A character with no byte in the code page makes byteOfChar return false.
    EXPECT_FALSE(TerminalText::byteOfChar(QChar(0x4E2D), &unused));  // not in the code page
}

}  // namespace
