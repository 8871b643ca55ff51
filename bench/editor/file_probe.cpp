// Times one file operation of the editor buffer, or the minimal loop that
// bounds it, on one file, so each runs in a fresh process whose peak memory
// the caller measures. Prints: <mode> <bytes> <best seconds> <MB/s>
// Usage: editor_file_probe <load|save|loop> <file> [repeats]
//   load  SECEditBuffer::LoadFile
//   save  SECEditBuffer::SaveFile of the loaded text to <file>.saved (each
//         save is flushed to disk, as the editor always does)
//   loop  read the file in the loader's 32,767-byte blocks and allocate one
//         block per line in a doubly linked list: the limit for this line
//         structure
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "edit_buffer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Node {
    Node* next;
    Node* prev;
    int length;
    char text[];
};

Node* NewNode(const char* text, size_t length) {
    auto* node = static_cast<Node*>(std::malloc(sizeof(Node) + length + 1));
    node->next = nullptr;
    node->length = static_cast<int>(length);
    std::memcpy(node->text, text, length);
    node->text[length] = 0;
    return node;
}

struct List {
    Node* head = nullptr;
    Node* tail = nullptr;
    void Append(Node* node) {
        node->prev = tail;
        (tail ? tail->next : head) = node;
        tail = node;
    }
    ~List() {
        while (head) {
            Node* next = head->next;
            std::free(head);
            head = next;
        }
    }
};

// One pass of the minimal loop: lines end at LF (the line end kept with the
// line, as the buffer keeps it); a line cut by a block boundary is carried.
void MinimalLoop(const char* path) {
    int fd = open(path, O_RDONLY);
    if (fd < 0) {
        std::perror(path);
        std::exit(1);
    }
    static char block[32767];
    std::string carry;
    List list;
    ssize_t got;
    while ((got = read(fd, block, sizeof block)) > 0) {
        const char* p = block;
        const char* end = block + got;
        while (p < end) {
            auto* newline = static_cast<const char*>(std::memchr(p, '\n', end - p));
            if (!newline) {
                carry.append(p, end - p);
                break;
            }
            if (carry.empty()) {
                list.Append(NewNode(p, newline + 1 - p));
            } else {
                carry.append(p, newline + 1 - p);
                list.Append(NewNode(carry.data(), carry.size()));
                carry.clear();
            }
            p = newline + 1;
        }
    }
    if (!carry.empty()) {
        list.Append(NewNode(carry.data(), carry.size()));
    }
    close(fd);
}

template <typename F>
double Best(int repeats, F run) {
    double best = 1e30;
    for (int i = 0; i < repeats; ++i) {
        auto start = Clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

void Check(int result, const char* what) {
    if (result != 0) {
        std::fprintf(stderr, "%s failed: %d\n", what, result);
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: editor_file_probe <load|save|loop> <file> [repeats]\n");
        return 2;
    }
    const std::string mode = argv[1];
    const char* path = argv[2];
    const int repeats = argc > 3 ? std::atoi(argv[3]) : 3;
    struct stat st;
    if (stat(path, &st) != 0) {
        std::perror(path);
        return 1;
    }
    SECEditMemoryProfile profile;
    SECEditBuffer buffer(&profile);
    double seconds = 0;
    if (mode == "load") {
        seconds = Best(repeats, [&] { Check(buffer.LoadFile(path), "LoadFile"); });
    } else if (mode == "save") {
        Check(buffer.LoadFile(path), "LoadFile");
        const std::string target = std::string(path) + ".saved";
        seconds = Best(repeats, [&] { Check(buffer.SaveFile(target.c_str()), "SaveFile"); });
        unlink(target.c_str());
    } else if (mode == "loop") {
        seconds = Best(repeats, [&] { MinimalLoop(path); });
    } else {
        std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
        return 2;
    }
    std::printf("%s %lld %.4f %.1f\n", mode.c_str(), static_cast<long long>(st.st_size), seconds,
                st.st_size / 1e6 / seconds);
    return 0;
}
