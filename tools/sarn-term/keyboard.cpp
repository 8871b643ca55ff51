// keyboard.cpp - the key reader thread; an eventfd ends it.
#include "keyboard.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace {
constexpr unsigned char kQuitKey = 0x1D;  // Ctrl-]
}

// reader_ is declared last, so the thread starts only after fd_, stopFd_ and window_ are set.
Keyboard::Keyboard(int fd, tvk::WindowHandle window)
    : fd_(fd), stopFd_(::eventfd(0, EFD_CLOEXEC)), window_(window), reader_([this] { run(); }) {}

Keyboard::~Keyboard() {
    // The eventfd write wakes the reader's poll. The thread is joined before stopFd_ is closed.
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t ignored = ::write(stopFd_, &one, sizeof one);
    reader_.join();
    ::close(stopFd_);
}

void Keyboard::run() {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 2, -1) < 0)
            continue;
        // A stop is checked before any read, so it wins over a pending key and returns without
        // posting kMsgInputEnded. Only the end of input, a read error or Ctrl-] post that message.
        if (fds[1].revents)
            return;
        unsigned char key;
        if (::read(fd_, &key, 1) != 1 || key == kQuitKey)
            break;
        tvk::postMessage(window_, kMsgKey, key, 0);
    }
    tvk::postMessage(window_, kMsgInputEnded, 0, 0);
}
