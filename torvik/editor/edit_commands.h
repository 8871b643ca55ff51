// edit_commands.h - the command ids of the editor view: its movement and
// selection commands, its editing commands, find and replace, and the
// commands of its context menu.
// Plain constants, so the program's menus and the view share one
// definition.
#pragma once

namespace edit_cmd {

inline constexpr int Down = 45000;
inline constexpr int Up = 45001;
inline constexpr int Left = 45002;
inline constexpr int Right = 45003;
inline constexpr int PageUp = 45004;
inline constexpr int PageDown = 45005;
inline constexpr int Home = 45006;
inline constexpr int End = 45007;
inline constexpr int TopOfFile = 45008;
inline constexpr int BottomOfFile = 45009;
inline constexpr int WordLeft = 45010;
inline constexpr int WordRight = 45011;
inline constexpr int SelectUp = 45013;
inline constexpr int SelectLeft = 45014;
inline constexpr int SelectDown = 45015;
inline constexpr int SelectEnd = 45016;
inline constexpr int SelectHome = 45017;
inline constexpr int SelectPageDown = 45018;
inline constexpr int SelectWordLeft = 45019;
inline constexpr int SelectPageUp = 45020;
inline constexpr int SelectRight = 45021;
inline constexpr int SelectWordRight = 45022;
inline constexpr int SelectBottom = 45032;
inline constexpr int SelectTop = 45033;
inline constexpr int SelectAll = 45034;
inline constexpr int Merge = 45012;
inline constexpr int Backspace = 45023;
inline constexpr int Tab = 45024;
inline constexpr int BackTab = 45025;
inline constexpr int FindNext = 45026;
inline constexpr int ToggleBookmark = 45027;
inline constexpr int NextBookmark = 45028;
inline constexpr int PrevBookmark = 45029;
inline constexpr int ClearBookmarks = 45030;
// The insert/overwrite toggle; also the status pane that shows "OVR".
inline constexpr int ToggleInsert = 59140;
// The framework's clipboard, find and undo commands.
inline constexpr int Erase = 57632;
inline constexpr int Copy = 57634;
inline constexpr int Cut = 57635;
inline constexpr int Paste = 57637;
inline constexpr int Find = 57636;
inline constexpr int Replace = 57641;
inline constexpr int Undo = 57643;
inline constexpr int Redo = 57644;

}  // namespace edit_cmd
