// line_hold.cpp - holding the board's line away from the terminal.
#include "line_hold.h"

#include "tty_edit.h"

#include <sarn.h>

LineHold::LineHold(CTtyEdit& terminal) : terminal_(terminal) {
    // SarnWaitFor is given this window in waitFor(), so the bytes its waits report reach
    // handleMessage with this hold as context.
    window_ = tvk::registerWindow(&LineHold::handleMessage, this);
    terminal_.setReaderPaused(true);
}

LineHold::~LineHold() {
    // The window is gone before the terminal reads again; bytes still in taken_ are dropped with
    // the hold.
    tvk::unregisterWindow(window_);
    terminal_.setReaderPaused(false);
}

std::intptr_t LineHold::handleMessage(void* context, tvk::WindowHandle, unsigned int message,
                                      std::uintptr_t wparam, std::intptr_t) {
    if (message != SARN_WAIT_BYTE_MSG)
        return 0;
    auto* hold = static_cast<LineHold*>(context);
    // Only the low byte of wparam carries the received byte.
    const char byte = static_cast<char>(wparam & 0xFF);
    hold->terminal_.logReceived(QByteArrayView(&byte, 1));
    hold->taken_.append(byte);
    return 0;
}

bool LineHold::waitFor(char value, int timeoutMs) {
    return SarnWaitFor(value, window_, timeoutMs) == 0;
}

QByteArray LineHold::takeBytes() {
    QByteArray bytes;
    // The swap leaves taken_ empty, so the next call returns only newer bytes.
    bytes.swap(taken_);
    return bytes;
}
