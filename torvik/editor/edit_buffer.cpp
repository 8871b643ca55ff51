// SECEditBuffer: construction and teardown, the settings read from the
// profile, the simple virtual accessors and the line list.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "edit_buffer.h"
#include "edit_line_block.h"
#include "line_batch.h"

// During construction the virtual calls made here and in LoadSettings run SECEditBuffer's own
// versions, so a derived buffer's overrides do not apply until it reloads. The empty head line,
// the cleared undo block and the settings must all exist before the line-end type is taken from
// the profile.
SECEditBuffer::SECEditBuffer(SECEditProfile* profile) : profile_(profile) {
    // The head line's text is its inline block, cleared by calloc, so it starts as an empty
    // NUL-terminated line numbered 1.
    head = NewLine(64);
    undoEntries =
        static_cast<SECEditUndoEntry*>(std::calloc(SECEditUndoCapacity, sizeof(SECEditUndoEntry)));
    SetModified(0);
    SetReadOnly(0);
    LoadSettings();
    SetLineEndType(Profile().GetProfileInt(profileSection, "Line end type", 0));
}

SECEditBuffer::~SECEditBuffer() {
    // The file lock is released and the undo entries reset while the entry block still exists;
    // only then is the block freed, and the line list last.
    ReleaseLock();
    ResetUndo();
    std::free(undoEntries);
    FreeLines(head);
}

SECEditProfile& SECEditBuffer::Profile() {
    // A buffer built without a profile reads and writes the application profile.
    return profile_ ? *profile_ : SECEditAppProfile();
}

void SECEditBuffer::Notify(int id, const std::string& text) {
    // Messages raised while no sink is set are dropped.
    if (messageSink_) {
        messageSink_->ShowMessage(id, text);
    }
}

// --- Settings ---

void SECEditBuffer::LoadSettings() {
    LoadLanguage();
    SECEditProfile& profile = Profile();
    SetTabSize(profile.GetProfileInt(profileSection, "Tab size", 3));
    keepTabs = profile.GetProfileInt(profileSection, "Keep tabs", 1);
    showTabs = profile.GetProfileInt(profileSection, "Show tabs", 0);
    fontName = profile.GetProfileString(profileSection, "Font name", "Courier New");
    fontSize = profile.GetProfileInt(profileSection, "Font size", 9);
    charSet = profile.GetProfileInt(profileSection, "CharSet", 0);
    fontWeight = profile.GetProfileInt(profileSection, "Font weight", 400);
    fontItalic = profile.GetProfileInt(profileSection, "Font Italic", 0);
    wordWrap = profile.GetProfileInt(profileSection, "Word wrap", 0);
    insertMode = profile.GetProfileInt(profileSection, "Insert", 1);
    lockFiles = profile.GetProfileInt(profileSection, "Lock files", 0);
}

int SECEditBuffer::IsModified() {
    return modified;
}
void SECEditBuffer::SetModified(int value) {
    modified = value;
}
void SECEditBuffer::SetLockFiles(int lock) {
    lockFiles = lock;
}
int SECEditBuffer::GetLockFiles() {
    return lockFiles;
}
void SECEditBuffer::SetReadOnly(int value) {
    readOnly = value;
}
int SECEditBuffer::IsReadOnly() {
    return readOnly;
}
void SECEditBuffer::SetWordWrap(int wrap) {
    wordWrap = wrap;
}
int SECEditBuffer::GetWordWrap() {
    return wordWrap;
}
void SECEditBuffer::SetInsertMode(int insert) {
    insertMode = insert;
}
int SECEditBuffer::GetInsertMode() {
    return insertMode;
}
int SECEditBuffer::GetTabSize() {
    return tabSize;
}

// All column arithmetic divides by the tab size, so a size below 1 (a
// damaged or hand-edited profile) is taken as 1.
void SECEditBuffer::SetTabSize(int size) {
    tabSize = size < 1 ? 1 : size;
}

// --- Line list ---

SECEditLine* SECEditBuffer::NewLine(int size) {
    // A negative size or one over the block limit gives null. Size 0 gives a cleared record with
    // no text block, so its text pointer stays null.
    if (size < 0 || size > SECEditMaxBlockRequest) {
        return nullptr;
    }
    int capacity = size ? SECEditBlockSize(size) : 0;
    auto* line = static_cast<SECEditLine*>(std::calloc(1, sizeof(SECEditLine) + capacity));
    if (line && capacity) {
        line->text = SECEditInlineText(line);
        line->capacity = capacity;
        line->number = 1;
    }
    return line;
}

// NewLine for a line whose text the caller writes at once: the record is
// cleared, the block is not (bytes after the text's NUL are never read), which
// saves clearing every block. While a file is read the record comes from the
// line arena, otherwise from batch (textLeft sizes its chunks).
SECEditLine* SECEditBuffer::NewFilledLine(const char* text, int length, int size,
                                          SECEditLineBatch& batch, size_t textLeft) {
    if (size < length || size > SECEditMaxBlockRequest) {
        return nullptr;
    }
    const int capacity = SECEditBlockSize(size);
    const size_t bytes = sizeof(SECEditLine) + capacity;
    SECEditLine* line = nullptr;
    if (pieceArena_) {
        void* memory = pieceArena_->Allocate(bytes);
        line = memory ? new (memory) SECEditLine{} : nullptr;
    } else {
        line = batch.Allocate(bytes, textLeft);
    }
    if (line) {
        line->text = SECEditInlineText(line);
        line->capacity = capacity;
        line->number = 1;
        std::memcpy(line->text, text, length);
        line->text[length] = 0;
        line->length = length;
    }
    return line;
}

int SECEditBuffer::FreeLine(SECEditLine* line) {
    if (!line) {
        return -1;
    }
    // Views compare this count with the one they saw to learn that records they hold may be gone.
    // The cached recent line is cleared because it may be this record.
    ++freedLineCount;
    recentLine_ = nullptr;
    // Freeing a landmark leaves the line index stale, so it is rebuilt on next use.
    if (line->flags & SECEditLineLandmark) {
        landmarksValid_ = false;
    }
    // Text that GrowLine moved out of the record is freed on its own; the inline block goes with
    // the record.
    if (line->text != SECEditInlineText(line)) {
        std::free(line->text);
    }
    if (line->batchUnits) {
        SECEditLineBatch::Free(line);
    } else if (!lineArena_.Owns(line)) {
        std::free(line);
    }
    return 0;
}

void SECEditBuffer::FreeLines(SECEditLine* line) {
    // Any line of a list frees the whole list, since the walk starts from its first line; next is
    // read before its record is freed.
    line = FirstLine(line);
    while (line) {
        SECEditLine* next = line->next;
        FreeLine(line);
        line = next;
    }
}

int SECEditBuffer::GrowLine(SECEditLine* line, int size) {
    // Growth happens only when size reaches the capacity, which leaves room for the NUL. With
    // capacity 64, size 63 keeps the block and size 64 allocates a new one.
    if (size < line->capacity) {
        return 1;
    }
    if (size > SECEditMaxBlockRequest) {
        return 0;
    }
    int capacity = SECEditBlockSize(size);
    auto* block = static_cast<char*>(std::malloc(capacity));
    if (!block) {
        return 0;
    }
    if (line->text) {
        // The copy takes length + 1 bytes, so the NUL moves with the text.
        std::memcpy(block, line->text, line->length + 1);
        if (line->text != SECEditInlineText(line)) {
            std::free(line->text);
        }
    } else {
        // A line with no text block becomes an empty line in the new block.
        block[0] = 0;
        line->length = 0;
    }
    line->text = block;
    line->capacity = capacity;
    return 1;
}

void SECEditBuffer::LinkAfter(SECEditLine* newLine, SECEditLine* line) {
    newLine->prev = line;
    newLine->next = line->next;
    if (line->next) {
        line->next->prev = newLine;
    }
    line->next = newLine;
    // An empty line that is split keeps its bookmark on the line that moves
    // down with the text after it.
    if ((line->flags & SECEditLineBookmark) && line->length == 2 && line->text &&
        line->text[0] == '\r' && line->text[1] == '\n') {
        line->flags &= ~SECEditLineBookmark;
        newLine->flags |= SECEditLineBookmark;
    }
}

SECEditLine* SECEditBuffer::FirstLine(SECEditLine* line, int* walked) {
    // A null line gives null and zero steps; walked counts the prev links followed.
    int count = 0;
    while (line && line->prev) {
        line = line->prev;
        ++count;
    }
    if (walked) {
        *walked = count;
    }
    return line;
}

SECEditLine* SECEditBuffer::LastLine(SECEditLine* line) {
    while (line && line->next) {
        line = line->next;
    }
    return line;
}

int SECEditBuffer::TextEnd(const SECEditLine* line) const {
    // Only the line end's first byte is compared. For "abcde\r\n" with lineEndLength 2, at is 5
    // and text[5] is '\r', so the result is 5. A last line without a line end gives its full
    // length.
    int at = line->length - lineEndLength;
    if (line->text && at >= 0 && line->text[at] == lineEnd[0]) {
        return at;
    }
    return line->length;
}
