// keyboard_locks.h - the state of Caps Lock, Num Lock and Scroll Lock as the
// display server reports it. Only an X11 display tells; elsewhere (Wayland
// without X, the offscreen platform of the tests) every lock reads as off.
#pragma once

struct LockState {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

class KeyboardLocks {
  public:
    KeyboardLocks();
    ~KeyboardLocks();
    KeyboardLocks(const KeyboardLocks&) = delete;
    KeyboardLocks& operator=(const KeyboardLocks&) = delete;

    LockState read();

  private:
    // A connection of our own to the X server, so that the query never
    // reads from the connection the toolkit's event loop owns.
    void* display_ = nullptr;
};
