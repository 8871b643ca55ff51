// line_hold.h - the board's line taken from the terminal for an operation
// that talks to the board itself (a program download, a LIST for verifying).
//
// While a LineHold lives the terminal does not read the line, so no byte the
// operation waits for can be taken away by the terminal's display. Its
// waits (SarnWaitFor) hand every byte they take to the hold, which keeps
// them until the operation collects them (and usually shows them in the
// terminal). When the hold ends the terminal reads what is left.
#pragma once

#include <platform/winmsg.h>
#include <QByteArray>

class CTtyEdit;

class LineHold {
  public:
    explicit LineHold(CTtyEdit& terminal);
    ~LineHold();
    LineHold(const LineHold&) = delete;
    LineHold& operator=(const LineHold&) = delete;

    // Waits up to timeoutMs for the byte value; every byte taken on the way,
    // value included, is kept. True when value came.
    bool waitFor(char value, int timeoutMs);
    // The bytes taken since the last call.
    QByteArray takeBytes();

  private:
    static std::intptr_t handleMessage(void* context, tvk::WindowHandle, unsigned int message,
                                       std::uintptr_t wparam, std::intptr_t);

    CTtyEdit& terminal_;
    tvk::WindowHandle window_ = 0;
    QByteArray taken_;
};
