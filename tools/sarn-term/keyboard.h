// keyboard.h - reads the user's keys in a thread of its own and posts each
// one to a window of the platform layer, so the terminal's one loop handles
// keys and the library's notifications alike.
#pragma once

#include <thread>

#include "platform/winmsg.h"

// Messages the keyboard posts: a key (wparam = the byte), and the end of input.
constexpr unsigned int kMsgKey = 0x8001;
constexpr unsigned int kMsgInputEnded = 0x8002;

class Keyboard {
  public:
    // Starts reading fd; the user's Ctrl-] (0x1D) ends input like end of file.
    Keyboard(int fd, tvk::WindowHandle window);
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

  private:
    void run();
    int fd_;
    int stopFd_;
    tvk::WindowHandle window_;
    std::thread reader_;
};
