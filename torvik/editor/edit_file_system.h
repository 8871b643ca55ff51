// The system calls under reading and saving a buffer's file (edit_file.cpp):
// whole reads and writes that survive interruptions, files created beside a
// target, the advisory lock probe, and carrying a file's owner, group,
// extended attributes and permissions over to the file that replaces it.
// Every failure comes back as an errno value (or -1 / false with errno set).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

struct stat;

namespace edit_fs {

// Opens a file to read and takes its status; -1 with errno on failure. Only
// regular files are read: a folder is refused with EISDIR, a named pipe, a
// device or a socket with ENXIO, and the open never blocks on them.
int OpenForReading(const char* path, struct stat& st);
// Reads until size bytes are in or the file ends; -1 on a read error.
int ReadBlock(int fd, char* block, int size);
bool AtEndOfFile(int fd);
// The read-only attribute: no write permission bit is set, or the system
// refuses us write access to the file.
bool HasReadOnlyAttribute(const char* path, const struct stat& st);

bool WriteAll(int fd, const char* data, size_t size);
// The file a save replaces: a symbolic link is followed, so the link stays
// and its target gets the new text.
std::string SaveTarget(const char* path);
// The folder does not let us create a file in it.
bool FolderRefuses(int error);
// Creates a new, unique hidden file beside target (".name.kind-pid-n");
// -1 with errno on failure.
int CreateBeside(const std::string& target, const char* kind, mode_t mode, std::string& name);
// EWOULDBLOCK while another descriptor holds a lock on the file, else 0.
int CheckNotLockedByOthers(const std::string& target);
void SyncDirectory(const std::string& target);

// Gives the new file fd the owner, group, extended attributes (ACLs among
// them) and permissions that the file original has (st); false when one of
// them cannot be carried over.
bool CarryAttributes(int fd, const std::string& original, const struct stat& st);

// Flushes and closes fd; the first failure of result, the flush and the close.
int SyncAndClose(int fd, int result);
// Ends the file where fd's offset stands.
int TruncateAtOffset(int fd);
// The whole content of a file.
int ReadWholeFile(const std::string& path, std::string& text);
// Makes text the whole content of the file fd (written from its start).
int WriteWholeFile(int fd, const std::string& text);
// A flushed copy of text in a new file beside target, readable by its owner
// only; name gets the copy's path. Where the folder refuses new files there
// is no copy: 0 with an empty name.
int WriteBackupBeside(const std::string& target, const std::string& text, std::string& name);

}  // namespace edit_fs
