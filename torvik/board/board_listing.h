// board_listing.h - asks the board for the program it holds: sends LIST and
// collects the answer up to the board's prompt.
//
// The line is held away from the terminal meanwhile (LineHold), and what the
// board answers is shown in the terminal as it comes, just as if the user had
// typed LIST. A board that stays quiet for kQuietTimeoutMs gives NoAnswer (or
// Unfinished, when it had begun); a board that talks on without ever showing
// its prompt (a program running on it) is given up after kLimitMs.
#pragma once

#include <string>

class CTtyEdit;

namespace board_listing {

// Busy: a download or bootstrap holds the line (TtyDockingBar refuses).
enum class Result { Listed, NoAnswer, Unfinished, Busy };

inline constexpr int kQuietTimeoutMs = 2000;
inline constexpr int kLimitMs = 60000;
inline constexpr char kPrompt = '>';

// Runs LIST on the board; answer gets every byte the board sent back.
Result run(CTtyEdit& terminal, std::string& answer);

}  // namespace board_listing
