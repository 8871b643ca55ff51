// line_hold.cpp - holding the board's line away from the terminal.
#include "line_hold.h"

#include "tty_edit.h"

#include <sarn.h>

LineHold::LineHold(CTtyEdit& terminal) : terminal_(terminal) {
    window_ = tvk::registerWindow(&LineHold::handleMessage, this);
    terminal_.setReaderPaused(true);
}

LineHold::~LineHold() {
    tvk::unregisterWindow(window_);
    terminal_.setReaderPaused(false);
}

std::intptr_t LineHold::handleMessage(void* context, tvk::WindowHandle, unsigned int message,
                                      std::uintptr_t wparam, std::intptr_t) {
    if (message == SARN_WAIT_BYTE_MSG)
        static_cast<LineHold*>(context)->taken_.append(static_cast<char>(wparam & 0xFF));
    return 0;
}

bool LineHold::waitFor(char value, int timeoutMs) {
    return SarnWaitFor(value, window_, timeoutMs) == 0;
}

QByteArray LineHold::takeBytes() {
    QByteArray bytes;
    bytes.swap(taken_);
    return bytes;
}
