// Reading a file into the buffer's line list and writing it back.
//
// Reading works on blocks of at most 32,767 bytes: the line-end convention
// is taken from the first block, files with NUL bytes are refused, and a
// line cut by a block boundary is read again in front of the next block, so
// it is split and wrapped as if no boundary were there (a CR LF pair split
// by the boundary included, which is why the splitter leaves a lone last CR
// of a block as text). A path that is no file to read (a folder) is refused
// before anything in the buffer changes.
//
// Writing goes to a temporary file beside the target that is flushed to disk
// and then renamed over it, so a failed write (disk full, I/O error) leaves
// the user's file as it was. A rename would make a new file, though: one
// with other hard links, or whose owner, group, ACLs or extended attributes
// cannot be given to the new file, and one in a folder that refuses new
// files, is rewritten in place after its old text has been put aside (in a
// flushed backup file beside it, or in memory where the folder allows no
// file), and a failed write puts the old text back.
//
// "Lock files": while a file is open in the buffer we hold a read descriptor
// on it with a shared advisory lock (flock). It keeps another buffer - in
// this process or in another instance of the program - from saving over the
// file while we have it open: SaveFile asks for an exclusive lock first and
// fails with EWOULDBLOCK when someone else holds the file. Reading stays
// possible for everybody. Programs that ignore advisory locks are not held
// back; Linux has no mandatory equivalent of a share-deny-write open.
//
// The system shows no dialogs on I/O errors here (there is no critical-error
// mode to suppress); every failure comes back as an errno value.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "edit_buffer.h"
#include "edit_file_system.h"

namespace {

constexpr int kReadBlockSize = 32767;
constexpr char kEndOfFileMark = 0x1A;

}  // namespace

void SECEditBuffer::ReleaseLock() {
    if (lockHandle >= 0) {
        close(lockHandle);
        lockHandle = -1;
    }
}

// --- Reading ---

int SECEditBuffer::LoadFile(const char* path) {
    std::unique_ptr<char[]> block(new (std::nothrow) char[kReadBlockSize + 1]());
    if (!block) {
        return SECEditErrOutOfMemory;
    }
    ReleaseLock();
    struct stat st;
    int fd = edit_fs::OpenForReading(path, st);
    if (fd < 0) {
        return errno;
    }
    FreeLines(head);
    lineArena_.Recycle();
    head = nullptr;
    bookmarkCount = 0;
    ResetUndo();  // the entries spoke of the lines just freed
    MarkSaved();
    pieceArena_ = &lineArena_;
    int result = ReadLines(fd, block.get(), kReadBlockSize);
    pieceArena_ = nullptr;
    lineArena_.ReleaseSpare();
    if (!head) {
        head = NewLine(32);  // a failed read or an empty file: one empty line
        ResetIndex();
        lineCount = 1;
    }
    if (result) {
        lineArena_.Release();  // the lines read so far are freed already
        close(fd);
        return result;
    }
    if (edit_fs::HasReadOnlyAttribute(path, st)) {
        readOnly = 1;
    }
    if (lockFiles) {
        flock(fd, LOCK_SH | LOCK_NB);
        lockHandle = fd;
    } else {
        close(fd);
    }
    return 0;  // ReadLines numbered the lines and counted them
}

// Reads the file block by block into a new line list at head. The last
// line of a block is unfinished when the boundary fell inside it (or between
// the two bytes of a line end): it is taken off the list and read again in
// front of the next block, so a line is split and wrapped as one whatever
// blocks it spans, and only whole lines stay on the list.
int SECEditBuffer::ReadLines(int fd, char* block, int blockSize) {
    std::string joined;  // the unfinished line, then the next block behind it
    SECEditLine* last = nullptr;
    ResetIndex();
    lineCount = 0;
    for (bool first = true;; first = false) {
        const int got = edit_fs::ReadBlock(fd, block, blockSize);
        if (got < 0) {
            return DropLinesRead(SECEditErrCantRead);
        }
        block[got] = 0;
        if (first && got > 0) {
            if (int refused = TakeLineEndType(block, got)) {
                return refused;
            }
        }
        if (std::memchr(block, 0, got)) {
            return DropLinesRead(first ? SECEditErrNulls : SECEditErrCantRead);
        }
        const bool full = got == blockSize;
        // The end-of-file mark is dropped only at the end of the file, and only
        // the one final 0x1A is the mark (any before it are text); a 0x1A
        // that merely ends a full block in the middle is text.
        const bool markAtEnd =
            got > 0 && block[got - 1] == kEndOfFileMark && (!full || edit_fs::AtEndOfFile(fd));
        const int length = markAtEnd ? got - 1 : got;
        const char* text = block;
        int textLength = length;
        if (!joined.empty()) {
            joined.append(block, length);
            text = joined.data();
            textLength = static_cast<int>(joined.size());
        }
        if (textLength > 0) {
            SECEditLine* chain = SplitIntoLines(text, textLength);
            if (!chain) {
                return DropLinesRead(SECEditErrCantRead);
            }
            last = LinkRead(last, chain);
            joined.clear();
            if (full && !EndsWithLineEnd(last)) {
                joined.assign(last->text, last->length);
                last = UnlinkLast(last);
            }
        }
        if (!full) {
            return 0;
        }
    }
}

// The line-end type of the file, from its first block. A first block
// without any CR or LF is one line; the widest line is the limit.
int SECEditBuffer::TakeLineEndType(const char* block, int length) {
    int type = DetectLineEnd(block, length);
    if (type < 0) {
        if (length >= SECEditMaxLineLength) {
            return SECEditErrLineTooLong;
        }
        type = SECEditLineEndCrLf;
    }
    SetLineEndType(type);
    return 0;
}

// A failed read frees the lines read so far; the result passes through.
int SECEditBuffer::DropLinesRead(int result) {
    FreeLines(head);
    head = nullptr;
    return result;
}

bool SECEditBuffer::EndsWithLineEnd(const SECEditLine* line) const {
    return line->length >= lineEndLength &&
           std::memcmp(line->text + line->length - lineEndLength, lineEnd, lineEndLength) == 0;
}

// Links a new chain after last (or makes it the list) and counts and indexes
// its lines while they are still in the cache; returns the new last line.
SECEditLine* SECEditBuffer::LinkRead(SECEditLine* last, SECEditLine* chain) {
    if (last) {
        last->next = chain;
        chain->prev = last;
    } else {
        head = chain;
    }
    return IndexAppended(chain);
}

// Takes the last line off the list and frees it; returns the line before.
SECEditLine* SECEditBuffer::UnlinkLast(SECEditLine* last) {
    SECEditLine* before = last->prev;
    if (before) {
        before->next = nullptr;
    } else {
        head = nullptr;
    }
    UnindexLast(last);
    FreeLine(last);
    return before;
}

// --- Writing ---

int SECEditBuffer::SaveFile(const char* path) {
    struct stat st;
    const bool exists = stat(path, &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        return S_ISDIR(st.st_mode) ? EISDIR : ENXIO;  // a save never replaces a pipe or device
    }
    if (exists && edit_fs::HasReadOnlyAttribute(path, st)) {
        return SECEditErrReadOnly;
    }
    ReleaseLock();
    const std::string target = edit_fs::SaveTarget(path);
    if (int locked = edit_fs::CheckNotLockedByOthers(target)) {
        return locked;
    }
    if (int result = SaveReplacing(target, exists ? &st : nullptr)) {
        return result;
    }
    if (lockFiles) {
        int lockFd = open(target.c_str(), O_RDONLY | O_CLOEXEC);
        if (lockFd < 0) {
            return errno;
        }
        flock(lockFd, LOCK_SH | LOCK_NB);
        lockHandle = lockFd;
    }
    MarkSaved();
    return 0;
}

// Writes the text to a temporary file beside target, flushes it and renames
// it over target. The new file takes the original's owner, group, extended
// attributes (ACLs among them) and permissions. A file that a rename would
// change in any of these or cut off from its other hard links, and a file in
// a folder that refuses new files, is rewritten in place instead.
int SECEditBuffer::SaveReplacing(const std::string& target, const struct stat* original) {
    if (original && original->st_nlink > 1) {
        return SaveInPlace(target);
    }
    std::string temporary;
    const mode_t mode = original ? (original->st_mode & 07777) : 0666;
    int fd = edit_fs::CreateBeside(target, "save", mode, temporary);
    if (fd < 0) {
        return original && edit_fs::FolderRefuses(errno) ? SaveInPlace(target) : errno;
    }
    if (original && !edit_fs::CarryAttributes(fd, target, *original)) {
        close(fd);
        unlink(temporary.c_str());
        return SaveInPlace(target);
    }
    int result = edit_fs::SyncAndClose(fd, WriteLines(fd));
    if (!result && rename(temporary.c_str(), target.c_str()) != 0) {
        result = errno;
    }
    if (result) {
        unlink(temporary.c_str());
        return result;
    }
    edit_fs::SyncDirectory(target);
    return 0;
}

// Rewrites target where it is. Its old text is kept first: in a flushed
// backup file beside it, which outlives a crash during the write, or only in
// memory where the folder refuses new files. The backup goes once the file
// holds a whole text again.
int SECEditBuffer::SaveInPlace(const std::string& target) {
    std::string old;
    if (int error = edit_fs::ReadWholeFile(target, old)) {
        return error;
    }
    std::string backup;
    if (int error = edit_fs::WriteBackupBeside(target, old, backup)) {
        return error;
    }
    const int result = RewriteInPlace(target, old, backup);
    if (!backup.empty()) {
        unlink(backup.c_str());
    }
    return result;
}

// Writes the lines over target's text. A write that fails part way puts the
// old text back; when even that fails, backup is cleared so the backup file
// stays.
int SECEditBuffer::RewriteInPlace(const std::string& target, const std::string& old,
                                  std::string& backup) {
    int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int result = WriteLines(fd);
    if (!result) {
        result = edit_fs::TruncateAtOffset(fd);
    }
    if (result && edit_fs::WriteWholeFile(fd, old) != 0) {
        backup.clear();
    }
    return edit_fs::SyncAndClose(fd, result);
}

// Writes every line exactly as held, gathered into large writes. Text that
// ends in 0x1A gets an end-of-file mark behind it: reading drops the one
// final mark, so the text's own last byte survives the next load.
int SECEditBuffer::WriteLines(int fd) {
    constexpr size_t kChunk = 1 << 16;
    std::string pending;
    pending.reserve(kChunk + SECEditMaxLineLength * 2 + 1);
    char lastByte = 0;
    for (SECEditLine* line = head; line; line = line->next) {
        if (!line->text || line->length == 0) {
            continue;
        }
        pending.append(line->text, line->length);
        lastByte = line->text[line->length - 1];
        if (pending.size() >= kChunk) {
            if (!edit_fs::WriteAll(fd, pending.data(), pending.size())) {
                return errno;
            }
            pending.clear();
        }
    }
    if (lastByte == kEndOfFileMark) {
        pending += kEndOfFileMark;
    }
    return edit_fs::WriteAll(fd, pending.data(), pending.size()) ? 0 : errno;
}

// --- Inserting a file ---

// Inserts the lines of a file in front of the position's line. Their line
// ends become this buffer's (a file with other line ends would leave lines
// whose end the buffer does not see as one), and the file's last line gets
// one when it has none, so it is not fused with the line it is inserted
// before; an empty file inserts nothing.
// Replaces whatever follows textEnd in a line by this buffer's line end.
bool SECEditBuffer::TakeLineEnd(SECEditLine* line, int textEnd) {
    if (!GrowLine(line, textEnd + lineEndLength + 1)) {
        return false;
    }
    std::memcpy(line->text + textEnd, lineEnd, lineEndLength + 1);
    line->length = textEnd + lineEndLength;
    return true;
}

int SECEditBuffer::InsertFile(SECEditPos& pos, const char* path, int record) {
    if (readOnly) {
        return SECEditErrReadOnly;
    }
    pos.offset = 0;
    SECEditBuffer file(profile_);
    if (int result = file.LoadFile(path)) {
        return result;
    }
    SECEditLine* first = file.head;
    if (!first->next && first->length == 0) {
        return 0;
    }
    SECEditLine* last = LastLine(first);
    for (SECEditLine* line = first; line; line = line->next) {
        line->flags &= ~SECEditLineLandmark;  // of the other buffer's index
        const int textEnd = file.TextEnd(line);
        if ((textEnd != line->length || line == last) && !TakeLineEnd(line, textEnd)) {
            return SECEditErrOutOfMemory;
        }
    }
    file.head = nullptr;
    lineArena_.Adopt(file.lineArena_);
    SECEditLine* before = pos.line->prev;
    first->prev = before;
    if (before) {
        before->next = first;
    } else {
        head = first;
    }
    last->next = pos.line;
    pos.line->prev = last;
    LinesLinked(first, file.lineCount);
    pos.line = first;
    if (record) {
        RecordRange(SECEditUndoInsertFile, {first, 0}, {last->next, 0}, path);
    }
    SetModified(1);
    return 0;
}
