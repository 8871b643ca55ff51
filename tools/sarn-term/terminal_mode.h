// terminal_mode.h - puts the controlling terminal into raw mode for the
// lifetime of an object and restores it afterwards.
#pragma once

#include <termios.h>

class RawTerminal {
  public:
    // Does nothing when fd is not a terminal.
    explicit RawTerminal(int fd);
    ~RawTerminal();
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;
    bool active() const { return active_; }

  private:
    int fd_;
    bool active_ = false;
    termios saved_{};
};
