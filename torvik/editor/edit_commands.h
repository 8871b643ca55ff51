// edit_commands.h - the command ids of the editor view: its movement and
// selection commands, find and replace, and the commands of its context menu.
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
inline constexpr int ToggleBookmark = 45027;
inline constexpr int FindNext = 45026;
// The framework's clipboard, find and undo commands.
inline constexpr int Copy = 57634;
inline constexpr int Cut = 57635;
inline constexpr int Paste = 57637;
inline constexpr int Find = 57636;
inline constexpr int Replace = 57641;
inline constexpr int Undo = 57643;
inline constexpr int Redo = 57644;

}  // namespace edit_cmd
