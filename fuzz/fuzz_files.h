// Files for the fuzz targets that read their input from disk: a private
// folder in shared memory, emptied and removed when the run exits, and
// writing bytes into a file there and reading them back.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz_files {

// The folder of this run, made on first use under /dev/shm/<prefix>.XXXXXX.
// Its name is never destroyed: the exit handler still needs it.
inline const std::string& Folder(const char* prefix) {
    static const std::string* folder = [prefix] {
        auto* name = new std::string(std::string("/dev/shm/") + prefix + ".XXXXXX");
        if (!mkdtemp(name->data()))
            std::abort();
        std::atexit([] { std::filesystem::remove_all(Folder(nullptr)); });
        return name;
    }();
    return *folder;
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    close(fd);
}

inline std::string ReadFile(const std::string& path) {
    std::string bytes;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        std::abort();
    char chunk[4096];
    ssize_t got;
    while ((got = read(fd, chunk, sizeof chunk)) > 0)
        bytes.append(chunk, static_cast<size_t>(got));
    close(fd);
    if (got < 0)
        std::abort();
    return bytes;
}

}  // namespace fuzz_files
