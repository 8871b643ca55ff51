// Helpers shared by the editor core's tests: a buffer over a private
// in-memory profile, filling it from a string, and a one-string dump of the
// whole line list (line ends and tabs made visible) that also checks the
// list's links and numbers.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "edit_buffer.h"

inline std::string Visible(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    return out;
}

// "line|line|..." from the head; fails the test on broken links.
inline std::string Dump(SECEditBuffer& buffer) {
    std::string out;
    SECEditLine* previous = nullptr;
    for (SECEditLine* line = buffer.head; line; line = line->next) {
        EXPECT_EQ(line->prev, previous) << "broken back link before: " << out;
        EXPECT_TRUE(!line->text || line->length < line->capacity);
        if (previous) {
            out += '|';
        }
        if (line->text) {
            out += Visible(std::string_view(line->text, line->length));
        }
        previous = line;
    }
    return out;
}

// Replaces the buffer's lines with text, taking the text's line-end type
// (CR LF when it has none), as loading a file would.
inline void SetText(SECEditBuffer& buffer, std::string_view text) {
    int type = SECEditBuffer::DetectLineEnd(text.data(), static_cast<int>(text.size()));
    buffer.SetLineEndType(type < 0 ? 0 : type);
    buffer.FreeLines(buffer.head);
    buffer.head = buffer.SplitIntoLines(text.data(), static_cast<int>(text.size()));
    if (!buffer.head) {
        buffer.head = buffer.NewLine(32);
    }
    buffer.lineCount = buffer.Renumber(buffer.head);
}

// The lines carry the numbers 1, 2, 3, ... (undo entries depend on them),
// and the buffer's line count is the last of them (views rely on it).
inline void ExpectNumbered(SECEditBuffer& buffer) {
    int expected = 0;
    for (SECEditLine* line = buffer.head; line; line = line->next) {
        EXPECT_EQ(buffer.GetLineNumber(line), ++expected);
    }
    EXPECT_EQ(buffer.lineCount, expected);
}

inline SECEditPos At(SECEditBuffer& buffer, int lineNumber, int offset) {
    return {buffer.GetLine(lineNumber), offset};
}

// A private folder under /tmp, removed with its contents (made writable
// first, for tests that take the permission away).
class TempDir {
  public:
    TempDir() {
        char pattern[] = "/tmp/editor-test-XXXXXX";
        EXPECT_NE(mkdtemp(pattern), nullptr);
        path_ = pattern;
    }
    ~TempDir() {
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        std::filesystem::remove_all(path_);
    }
    const std::filesystem::path& Path() const { return path_; }
    std::string PathOf(const std::string& name) const { return (path_ / name).string(); }
    // Writes bytes to the named file in the folder; returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
        return PathOf(name);
    }

  private:
    std::filesystem::path path_;
};

// Keeps the messages a buffer shows while an operation runs.
struct RecordingSink : SECEditMessageSink {
    std::vector<int> ids;
    std::string lastText;
    void ShowMessage(int id, const std::string& text) override {
        ids.push_back(id);
        lastText = text;
    }
};

// A buffer reading a private profile; profile values are written before
// the buffer is constructed by the tests that need them.
struct BufferTest : ::testing::Test {
    SECEditMemoryProfile profile;
};
