// Reading a file into the buffer's line list and writing it back.
//
// Reading works on blocks of at most 32,767 bytes: the line-end convention
// is taken from the first block, files with NUL bytes are refused, and a
// line cut by a block boundary is joined again (a CR LF pair split by the
// boundary included, which is why the splitter leaves a lone last CR of a
// block as text for this code to join).
//
// Writing goes to a temporary file beside the target that is flushed to disk
// and then renamed over it, so a failed write (disk full, I/O error) leaves
// the user's file as it was. Only where the folder refuses new files is the
// file rewritten in place.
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

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "edit_buffer.h"

namespace {

constexpr int kReadBlockSize = 32767;
constexpr char kEndOfFileMark = 0x1A;

// Reads until size bytes are in or the file ends; -1 on a read error.
int ReadBlock(int fd, char* block, int size) {
    int total = 0;
    while (total < size) {
        ssize_t got = read(fd, block + total, size - total);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (got == 0) {
            break;
        }
        total += static_cast<int>(got);
    }
    return total;
}

bool AtEndOfFile(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 && lseek(fd, 0, SEEK_CUR) >= st.st_size;
}

// The read-only attribute: no write permission bit is set, or the system
// refuses us write access to the file.
bool HasReadOnlyAttribute(const char* path, const struct stat& st) {
    if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH))) {
        return true;
    }
    return access(path, W_OK) != 0 && (errno == EACCES || errno == EROFS);
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// The file a save replaces: a symbolic link is followed, so the link stays
// and its target gets the new text.
std::string SaveTarget(const char* path) {
    char resolved[PATH_MAX];
    struct stat st;
    if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode) && realpath(path, resolved)) {
        return resolved;
    }
    return path;
}

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates a new, unique file beside target; -1 with errno on failure.
int CreateTemporaryBeside(const std::string& target, mode_t mode, std::string& name) {
    static std::atomic<unsigned> counter{0};
    const std::string directory = DirectoryOf(target);
    const std::string base = target.substr(target.rfind('/') + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = directory + "/." + base + ".save-" + std::to_string(getpid()) + "-" +
               std::to_string(counter++);
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// Fails with EWOULDBLOCK while another descriptor holds a lock on the file.
int CheckNotLockedByOthers(const std::string& target) {
    int fd = open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return 0;  // nothing there to be locked
    }
    int result = flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
    close(fd);  // also drops our probe lock
    return result;
}

void SyncDirectory(const std::string& target) {
    int fd = open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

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
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    FreeLines(head);
    lineArena_.Recycle();
    head = nullptr;
    bookmarkCount = 0;
    lineCount = 1;
    pieceArena_ = &lineArena_;
    int result = ReadLines(fd, block.get(), kReadBlockSize);
    pieceArena_ = nullptr;
    lineArena_.ReleaseSpare();
    if (!head) {
        head = NewLine(32);  // a failed read or an empty file: one empty line
    }
    if (result) {
        lineArena_.Release();  // the lines read so far are freed already
        lineCount = 1;
        close(fd);
        return result;
    }
    struct stat st;
    if (fstat(fd, &st) == 0 && HasReadOnlyAttribute(path, st)) {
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

// Numbers the lines of a chain from first on while they are still in the
// cache; returns the chain's last line.
static SECEditLine* NumberChain(SECEditLine* chain, int first) {
    SECEditLine* line = chain;
    for (line->number = first; line->next; line = line->next) {
        line->next->number = line->number + 1;
    }
    return line;
}

int SECEditBuffer::ReadLines(int fd, char* block, int blockSize) {
    int got = ReadBlock(fd, block, blockSize);
    if (got < 0) {
        return SECEditErrCantRead;
    }
    if (got == 0) {
        return 0;
    }
    block[got] = 0;
    int type = DetectLineEnd(block, got);
    if (type < 0) {
        if (got >= SECEditMaxLineLength) {
            return SECEditErrLineTooLong;
        }
        type = SECEditLineEndCrLf;
    }
    SetLineEndType(type);
    if (std::memchr(block, 0, got)) {
        return SECEditErrNulls;
    }
    bool full = got == blockSize;
    // The end-of-file mark is dropped only at the end of the file; a 0x1A
    // that merely ends a full block in the middle is text.
    int length = got;
    if (block[length - 1] == kEndOfFileMark && (!full || AtEndOfFile(fd))) {
        --length;
    }
    if (length == 0) {
        return 0;  // the file held only the end-of-file mark
    }
    SECEditLine* chain = SplitIntoLines(block, length);
    if (!chain) {
        return SECEditErrCantRead;
    }
    head = chain;
    SECEditLine* last = NumberChain(chain, 1);
    lineCount = last->number;
    while (full) {
        got = ReadBlock(fd, block, blockSize);
        if (got == 0) {
            break;
        }
        full = got == blockSize;
        if (got < 0 || std::memchr(block, 0, got)) {
            FreeLines(head);
            head = nullptr;
            return SECEditErrCantRead;
        }
        block[got] = 0;
        length = got;
        if (block[length - 1] == kEndOfFileMark && (!full || AtEndOfFile(fd))) {
            --length;
        }
        if (length == 0) {
            break;
        }
        chain = SplitIntoLines(block, length);
        if (!chain) {
            FreeLines(head);
            head = nullptr;
            return SECEditErrCantRead;
        }
        last = AppendChain(last, chain);
        lineCount = last->number;
    }
    return 0;
}

// Links the lines of the next block after last, joining the first of them
// to last when the block boundary fell inside a line. Returns the new last
// line.
SECEditLine* SECEditBuffer::AppendChain(SECEditLine* last, SECEditLine* chain) {
    const int end = last->length;
    const bool complete = end >= lineEndLength && std::memcmp(last->text + end - lineEndLength,
                                                              lineEnd, lineEndLength) == 0;
    SECEditLine* first = chain;
    const bool splitPair = lineEndLength == 2 && end > 0 && last->text[end - 1] == lineEnd[0] &&
                           first->length == lineEndLength &&
                           std::memcmp(first->text, lineEnd, lineEndLength) == 0;
    const int keep = splitPair ? end - 1 : end;
    // A joined line may not grow beyond the widest line: the part before the
    // boundary then stays a wrapped piece of its own.
    const bool join =
        !complete && StringWidth(last->text, keep) + StringWidth(first->text, first->length) <=
                         SECEditMaxLineLength;
    if (!join || !GrowLine(last, keep + first->length + 1)) {
        last->next = chain;
        chain->prev = last;
        return NumberChain(chain, last->number + 1);
    }
    std::memcpy(last->text + keep, first->text, first->length + 1);
    last->length = keep + first->length;
    SECEditLine* rest = first->next;
    FreeLine(first);
    if (!rest) {
        return last;
    }
    last->next = rest;
    rest->prev = last;
    return NumberChain(rest, last->number + 1);
}

// --- Writing ---

int SECEditBuffer::SaveFile(const char* path) {
    struct stat st;
    const bool exists = stat(path, &st) == 0;
    if (exists && HasReadOnlyAttribute(path, st)) {
        return SECEditErrReadOnly;
    }
    ReleaseLock();
    const std::string target = SaveTarget(path);
    if (int locked = CheckNotLockedByOthers(target)) {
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
    SetModified(0);
    return 0;
}

// Writes the text to a temporary file beside target, flushes it and renames
// it over target, keeping the original's permissions and, where we may (as
// root), its owner. A folder that lets us write the file but not create
// files beside it leaves only writing the file in place.
int SECEditBuffer::SaveReplacing(const std::string& target, const struct stat* original) {
    std::string temporary;
    const mode_t mode = original ? (original->st_mode & 07777) : 0666;
    int fd = CreateTemporaryBeside(target, mode, temporary);
    if (fd < 0) {
        const bool folderRefuses = errno == EACCES || errno == EPERM;
        return original && folderRefuses ? SaveInPlace(target) : errno;
    }
    if (original && fchmod(fd, mode) == 0 && fchown(fd, original->st_uid, original->st_gid) != 0) {
        // Not allowed to give the file away: the saved file is ours, which is fine.
    }
    int result = WriteAndClose(fd);
    if (!result && rename(temporary.c_str(), target.c_str()) != 0) {
        result = errno;
    }
    if (result) {
        unlink(temporary.c_str());
        return result;
    }
    SyncDirectory(target);
    return 0;
}

// The last resort: truncate the file and write it where it is.
int SECEditBuffer::SaveInPlace(const std::string& target) {
    int fd = open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    return WriteAndClose(fd);
}

// Writes the lines, flushes them to disk and closes fd; the first failure.
int SECEditBuffer::WriteAndClose(int fd) {
    int result = WriteLines(fd);
    if (!result && fsync(fd) != 0) {
        result = errno;
    }
    if (close(fd) != 0 && !result) {
        result = errno;
    }
    return result;
}

// Writes every line exactly as held, gathered into large writes.
int SECEditBuffer::WriteLines(int fd) {
    constexpr size_t kChunk = 1 << 16;
    std::string pending;
    pending.reserve(kChunk + SECEditMaxLineLength * 2);
    for (SECEditLine* line = head; line; line = line->next) {
        if (!line->text) {
            continue;
        }
        pending.append(line->text, line->length);
        if (pending.size() >= kChunk) {
            if (!WriteAll(fd, pending.data(), pending.size())) {
                return errno;
            }
            pending.clear();
        }
    }
    return WriteAll(fd, pending.data(), pending.size()) ? 0 : errno;
}

// --- Inserting a file ---

// Inserts the lines of a file in front of the position's line. The file's
// last line gets a line end when it has none, so it is not fused with the
// line it is inserted before; an empty file inserts nothing.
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
    if (file.TextEnd(last) == last->length) {
        if (!GrowLine(last, last->length + file.lineEndLength + 1)) {
            return SECEditErrOutOfMemory;
        }
        std::memcpy(last->text + last->length, file.lineEnd, file.lineEndLength + 1);
        last->length += file.lineEndLength;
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
    RenumberFrom(first);
    pos.line = first;
    if (record) {
        RecordRange(SECEditUndoInsertFile, {first, 0}, {last->next, 0}, path);
    }
    SetModified(1);
    return 0;
}
