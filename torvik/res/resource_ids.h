// resource_ids.h - the numeric ids of the program's commands, menus, bars,
// status panes and strings. They match the ids the program has always used,
// so stored layouts and the help texts stay meaningful.
#pragma once

#include "edit_commands.h"

namespace res {

// Menus: 128 while no document is open, 129 (the document type's menu)
// while at least one is.
inline constexpr int kMenuNoDocument = 128;
inline constexpr int kMenuDocument = 129;

// Commands of the menus, toolbars and accelerators.
namespace cmd {
inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FileClose = 57602;
inline constexpr int FileSave = 57603;
inline constexpr int FileSaveAs = 57604;
inline constexpr int FilePrintSetup = 57606;
inline constexpr int FilePrint = 57607;
inline constexpr int FilePrintDirect = 57608;  // print without the dialog
inline constexpr int FilePrintPreview = 57609;
inline constexpr int FileMruFirst = 57616;  // "Recent File" and the entries after it
inline constexpr int PageSetup = 45031;
inline constexpr int AppExit = 57665;
inline constexpr int AppAbout = 57664;

inline constexpr int EditUndo = edit_cmd::Undo;
inline constexpr int EditRedo = edit_cmd::Redo;
inline constexpr int EditCut = edit_cmd::Cut;
inline constexpr int EditCopy = edit_cmd::Copy;
inline constexpr int EditPaste = edit_cmd::Paste;
inline constexpr int EditFind = edit_cmd::Find;
inline constexpr int EditFindNext = edit_cmd::FindNext;
inline constexpr int EditReplace = edit_cmd::Replace;
inline constexpr int EditSelectAll = edit_cmd::SelectAll;
inline constexpr int ToggleBookmark = edit_cmd::ToggleBookmark;
inline constexpr int NextBookmark = edit_cmd::NextBookmark;
inline constexpr int PrevBookmark = edit_cmd::PrevBookmark;
inline constexpr int ClearBookmarks = edit_cmd::ClearBookmarks;

inline constexpr int ViewToolbar = 59392;
inline constexpr int ViewStatusBar = 59393;
inline constexpr int ViewEditorTabs = 32779;
inline constexpr int ViewGrippers = 32783;
inline constexpr int ViewTty = 32778;

inline constexpr int DownloadFile = 32784;
inline constexpr int DownloadCurrent = 32785;
inline constexpr int BootstrapOrla = 32792;
inline constexpr int BootstrapTessel = 32793;
// Additions of this program, from the free range of command ids.
inline constexpr int VerifyBoardProgram = 32820;

inline constexpr int SetupToolbar = 32780;
inline constexpr int TtyFont = 32774;
inline constexpr int TtyBackground = 32776;
inline constexpr int TtyConnection = 32781;
// The TTY window's session log.
inline constexpr int TtyLogStart = 32824;
inline constexpr int TtyLogStop = 32825;
inline constexpr int TtyLogSent = 32826;
inline constexpr int TtyLogTimestamps = 32827;
inline constexpr int ProgramDirectory = 32794;
inline constexpr int DefaultSettings = 32795;

inline constexpr int WindowNew = 57648;
inline constexpr int WindowArrange = 57649;
inline constexpr int WindowCascade = 57650;
inline constexpr int WindowTile = 57651;

inline constexpr int HelpContents = 32796;
inline constexpr int HtmlHelp = 32797;

inline constexpr int NextPane = 57680;
inline constexpr int PrevPane = 57681;
}  // namespace cmd

// Control bars.
inline constexpr int kFileToolBar = 59392;  // 0xE800, shown by "&Toolbar"
inline constexpr int kHelpToolBar = 59397;  // 0xE805
inline constexpr int kStatusBar = 59393;    // 0xE801
inline constexpr int kTabWindow = 59648;    // 0xE900, tab window of the "Docking Window" bar
inline constexpr int kFirstControlBarId = 100;

// Toolbar image resources: 16 by 15 pixel buttons.
inline constexpr int kFileToolBarImages = 128;
inline constexpr int kHelpToolBarImages = 255;

// Status bar panes after the message pane.
inline constexpr int kPanePosition = 130;
inline constexpr int kPaneCaps = 59137;
inline constexpr int kPaneNum = 59138;
inline constexpr int kPaneScroll = 59139;
// "OVR" while the active editor view types in overwrite mode; the id is the
// view's insert/overwrite toggle command, whose update handler fills it.
inline constexpr int kPaneOverwrite = 59140;

}  // namespace res
