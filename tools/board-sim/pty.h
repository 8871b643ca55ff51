// pty.h - the pseudo-terminal pair the simulated board serves.
#pragma once

#include <string>

namespace boardsim {

// The master side belongs to the board. The board also keeps the slave side
// open itself: without that, the master reports a hang-up (and poll never
// blocks) whenever no host has the device open.
struct Pty {
    int master = -1;  // non-blocking
    int keeper = -1;  // the board's own descriptor of the slave
    std::string path;
};

// Opens a pair in raw mode; throws std::system_error on failure.
Pty open_pty();
void close_pty(Pty& pty);

}  // namespace boardsim
