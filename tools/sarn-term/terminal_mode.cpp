// terminal_mode.cpp - raw mode of the user's terminal.
#include "terminal_mode.h"

#include <unistd.h>

// If fd is not a terminal or its settings can't be read, active_ stays false and the destructor
// restores nothing.
RawTerminal::RawTerminal(int fd) : fd_(fd) {
    if (!::isatty(fd) || ::tcgetattr(fd, &saved_) != 0)
        return;
    termios raw = saved_;
    ::cfmakeraw(&raw);
    active_ = ::tcsetattr(fd, TCSANOW, &raw) == 0;
}

RawTerminal::~RawTerminal() {
    if (active_)
        ::tcsetattr(fd_, TCSANOW, &saved_);
}
