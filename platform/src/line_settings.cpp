/*
 * line_settings.cpp - raw 8N1 at any rate.
 *
 * Kept apart from serial_port.cpp because the kernel's termios2 header
 * (needed for arbitrary rates through BOTHER) cannot be included together
 * with <termios.h>. The build probes for termios2 (TVK_HAVE_TERMIOS2);
 * without it only the standard rates are available.
 */
#include "platform/line_settings.h"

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
struct StandardRate {
    int bitsPerSecond;
    speed_t speed;
};

constexpr StandardRate kStandardRates[] = {
    {1200, B1200},   {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},
    {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400},
};

speed_t standardSpeed(int bitsPerSecond) {
    for (const StandardRate& r : kStandardRates)
        if (r.bitsPerSecond == bitsPerSecond)
            return r.speed;
    return B0;
}

int standardRate(speed_t speed) {
    for (const StandardRate& r : kStandardRates)
        if (r.speed == speed)
            return r.bitsPerSecond;
    return 0;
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

int readLineRate(int fd) {
#if TVK_HAVE_TERMIOS2
    struct termios2 t {};
    if (ioctl(fd, TCGETS2, &t) != 0)
        return 0;
    return static_cast<int>(t.c_ospeed);
#else
    struct termios t {};
    if (tcgetattr(fd, &t) != 0)
        return 0;
    return standardRate(cfgetospeed(&t));
#endif
}

}  // namespace tvk
