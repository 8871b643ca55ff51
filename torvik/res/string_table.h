// string_table.h - the program's string table: titles, status-bar prompts and
// toolbar tooltips by id.
#pragma once

#include <QString>

namespace res {

inline constexpr int kStrAppTitle = 57344;     // "Torvik"
inline constexpr int kStrFrameTitle = 128;     // "Torvik"
inline constexpr int kStrDocTemplate = 129;    // document type fields, newline-separated
inline constexpr int kStrReady = 57345;        // "Ready"
inline constexpr int kStrPositionSizer = 130;  // sizes the cursor position pane
inline constexpr int kStrCustomize = 20538;    // "Customize"
inline constexpr int kStrCommandPage = 201;    // "Command"

// The string with this id; empty when the program has none.
QString loadString(int id);
// Status-bar prompt of a command: the part before "\n".
QString commandPrompt(int id);
// Tooltip of a command's toolbar button: the part after "\n".
QString commandTooltip(int id);

}  // namespace res
