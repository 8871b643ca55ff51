// pty.cpp - opens the simulated board's pseudo-terminal pair in raw mode.
#include "pty.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>

namespace boardsim {

namespace {

// errno is saved first because closing the descriptors can change it.
[[noreturn]] void fail(Pty& pty, const char* what) {
    int error = errno;
    close_pty(pty);
    throw std::system_error(error, std::generic_category(), what);
}

}  // namespace

Pty open_pty() {
    Pty pty;
    pty.master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (pty.master < 0)
        fail(pty, "posix_openpt");
    if (::grantpt(pty.master) != 0 || ::unlockpt(pty.master) != 0)
        fail(pty, "unlockpt");
    char name[PATH_MAX];
    if (::ptsname_r(pty.master, name, sizeof name) != 0)
        fail(pty, "ptsname");
    pty.path = name;
    // Keeping the slave open here stops the master from reporting a hang-up while no host has the
    // device open. The raw settings below are applied through this descriptor.
    pty.keeper = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (pty.keeper < 0)
        fail(pty, "open slave");
    termios settings{};
    if (::tcgetattr(pty.keeper, &settings) != 0)
        fail(pty, "tcgetattr");
    ::cfmakeraw(&settings);
    if (::tcsetattr(pty.keeper, TCSANOW, &settings) != 0)
        fail(pty, "tcsetattr");
    // The master is made non-blocking, so a full line makes a write fail with EAGAIN instead of
    // waiting.
    int flags = ::fcntl(pty.master, F_GETFL);
    if (flags < 0 || ::fcntl(pty.master, F_SETFL, flags | O_NONBLOCK) != 0)
        fail(pty, "fcntl");
    return pty;
}

// Both descriptors are reset to -1 afterwards, so a second call closes nothing again. fail also
// uses this on a half-opened pair.
void close_pty(Pty& pty) {
    if (pty.keeper >= 0)
        ::close(pty.keeper);
    if (pty.master >= 0)
        ::close(pty.master);
    pty.keeper = pty.master = -1;
}

}  // namespace boardsim
