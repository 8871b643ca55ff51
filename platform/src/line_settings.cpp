/*
 * line_settings.cpp - raw 8N1 at any rate.
 *
 * Kept apart from serial_port.cpp because the kernel's termios2 header
 * (needed for arbitrary rates through BOTHER) cannot be included together
 * with <termios.h>. The build probes for termios2 (TVK_HAVE_TERMIOS2);
 * without it only the standard rates are available.
 */
#include "line_settings.h"

#include <sys/ioctl.h>

#if TVK_HAVE_TERMIOS2
#include <asm/termbits.h>
#else
#include <termios.h>
#endif

namespace tvk {
namespace {

// Raw bytes both ways: no translation, no echo, no signals, no flow control;
// the receiver on and the modem lines ignored, so a missing carrier does not
// hang up the line. XON/XOFF characters stay the usual ones (but unused).
template <typename Termios>
void makeRaw8N1(Termios& t) {
    t.c_iflag &=
        ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CREAD | CLOCAL;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    t.c_cc[VSTART] = 0x11;
    t.c_cc[VSTOP] = 0x13;
}

#if !TVK_HAVE_TERMIOS2
speed_t standardSpeed(int bitsPerSecond) {
    switch (bitsPerSecond) {
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        case 230400:
            return B230400;
        default:
            return B0;
    }
}
#endif

}  // namespace

bool applyLineSettings(int fd, int bitsPerSecond) {
    if (bitsPerSecond <= 0)
        return false;
#if TVK_HAVE_TERMIOS2
    struct termios2 t {};
    if (ioctl(fd, TCGETS2, &t) != 0)
        return false;
    makeRaw8N1(t);
    t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    t.c_ispeed = static_cast<speed_t>(bitsPerSecond);
    t.c_ospeed = static_cast<speed_t>(bitsPerSecond);
    return ioctl(fd, TCSETS2, &t) == 0;
#else
    speed_t speed = standardSpeed(bitsPerSecond);
    struct termios t {};
    if (speed == B0 || tcgetattr(fd, &t) != 0)
        return false;
    makeRaw8N1(t);
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    return tcsetattr(fd, TCSANOW, &t) == 0;
#endif
}

}  // namespace tvk
