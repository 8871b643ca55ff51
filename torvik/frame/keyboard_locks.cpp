// keyboard_locks.cpp - lock indicators through the X keyboard extension.
#include "keyboard_locks.h"

#include <QGuiApplication>

#if TORVIK_HAVE_X11
#include <X11/XKBlib.h>
#endif

KeyboardLocks::KeyboardLocks() {
#if TORVIK_HAVE_X11
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        display_ = XOpenDisplay(nullptr);
#endif
}

KeyboardLocks::~KeyboardLocks() {
#if TORVIK_HAVE_X11
    if (display_)
        XCloseDisplay(static_cast<Display*>(display_));
#endif
}

LockState KeyboardLocks::read() {
    LockState state;
#if TORVIK_HAVE_X11
    unsigned int indicators = 0;
    if (display_ && XkbGetIndicatorState(static_cast<Display*>(display_), XkbUseCoreKbd,
                                         &indicators) == Success) {
        // The core keyboard's first three indicators are the three locks.
        state.caps = indicators & 0x1;
        state.num = indicators & 0x2;
        state.scroll = indicators & 0x4;
    }
#endif
    return state;
}
