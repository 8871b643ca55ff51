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

// One of the seven fields of the document type string (0 = window title,
// 1 = default name, 2 = type name, 3 = filter name, 4 = extension,
// 5 = shell type id, 6 = shell type name).
QString documentTypeField(int index);

}  // namespace res
