// menu_table.cpp - the rows of the command table.
#include "menu_table.h"

#include "pictures.h"
#include "resource_ids.h"

namespace menu_table {

using namespace res::cmd;

// The two menus CMainFrame::switchMenus picks between: kMenuDocument while at least one document
// window is open, kMenuNoDocument otherwise.
QList<int> menuIds() {
    return {res::kMenuNoDocument, res::kMenuDocument};
}

// Each row gives the menu title, a submenu title or nullptr for an item placed directly in the
// menu, the item text with its shortcut shown after a tab, the command id, and kBoth or kDocument.
// A row with nullptr text and id 0 is a separator. The shortcut text binds no key here: Ctrl+Y for
// Redo, for one, has no row in accelerators().
const QList<MenuItemDef>& items() {
    // A function-local static, built once on first call, so the reference handed out stays valid
    // for the whole run.
    static const QList<MenuItemDef> rows = {
        {"&File", nullptr, "&New\tCtrl+N", FileNew, kBoth},
        {"&File", nullptr, "&Open...\tCtrl+O", FileOpen, kBoth},
        {"&File", nullptr, "&Close", FileClose, kDocument},
        {"&File", nullptr, "&Save\tCtrl+S", FileSave, kDocument},
        {"&File", nullptr, "Save &As...", FileSaveAs, kDocument},
        {"&File", nullptr, nullptr, 0, kBoth},
        {"&File", nullptr, "&Print...\tCtrl+P", FilePrint, kDocument},
        {"&File", nullptr, "Print Pre&view", FilePrintPreview, kDocument},
        {"&File", nullptr, "Page Set&up", PageSetup, kDocument},
        {"&File", nullptr, "P&rint Setup...", FilePrintSetup, kBoth},
        {"&File", nullptr, nullptr, 0, kBoth},
        {"&File", nullptr, "Recent File", FileMruFirst, kBoth},
        {"&File", nullptr, nullptr, 0, kBoth},
        {"&File", nullptr, "E&xit", AppExit, kBoth},

        {"&Edit", nullptr, "&Undo\tCtrl+Z", EditUndo, kDocument},
        {"&Edit", nullptr, "&Redo\tCtrl+Y", EditRedo, kDocument},
        {"&Edit", nullptr, nullptr, 0, kDocument},
        {"&Edit", nullptr, "Cu&t\tCtrl+X", EditCut, kDocument},
        {"&Edit", nullptr, "&Copy\tCtrl+C", EditCopy, kDocument},
        {"&Edit", nullptr, "&Paste\tCtrl+V", EditPaste, kDocument},
        {"&Edit", nullptr, nullptr, 0, kDocument},
        {"&Edit", nullptr, "&Find...\tCtrl+F", EditFind, kDocument},
        {"&Edit", nullptr, "Find Next\tF3", EditFindNext, kDocument},
        {"&Edit", nullptr, "Replace...\tCtrl+H", EditReplace, kDocument},
        {"&Edit", nullptr, "Select A&ll\tCtrl+A", EditSelectAll, kDocument},

        {"&View", nullptr, "&Toolbar", ViewToolbar, kBoth},
        {"&View", nullptr, "&Status Bar", ViewStatusBar, kBoth},
        {"&View", nullptr, "Editor tabs", ViewEditorTabs, kBoth},
        {"&View", nullptr, "Toolbar grippers", ViewGrippers, kBoth},
        {"&View", nullptr, nullptr, 0, kBoth},
        {"&View", nullptr, "TTY", ViewTty, kBoth},

        {"Operations", nullptr, "Download BASIC file", DownloadFile, kBoth},
        {"Operations", nullptr, "Download current editor file", DownloadCurrent, kDocument},
        {"Operations", nullptr, "Verify board program", VerifyBoardProgram, kDocument},
        {"Operations", nullptr, nullptr, 0, kBoth},
        {"Operations", nullptr, "Bootstrap Orla", BootstrapOrla, kBoth},
        {"Operations", nullptr, "Bootstrap Tessel", BootstrapTessel, kBoth},

        {"&Setup", nullptr, "&Toolbar", SetupToolbar, kBoth},
        {"&Setup", "TT&Y", "&Font", TtyFont, kBoth},
        {"&Setup", "TT&Y", "&Background color", TtyBackground, kBoth},
        {"&Setup", "TT&Y", "&Connection", TtyConnection, kBoth},
        {"&Setup", "TT&Y", nullptr, 0, kBoth},
        {"&Setup", "TT&Y", "&Log to file...", TtyLogStart, kBoth},
        {"&Setup", "TT&Y", "&Stop logging", TtyLogStop, kBoth},
        {"&Setup", "TT&Y", "Log what is sent", TtyLogSent, kBoth},
        {"&Setup", "TT&Y", "Time stamps in log", TtyLogTimestamps, kBoth},
        {"&Setup", "&Environment", "&Program &Directory", ProgramDirectory, kBoth},
        {"&Setup", "&Environment", nullptr, 0, kBoth},
        {"&Setup", "&Environment", "&Default Settings", DefaultSettings, kBoth},

        {"&Window", nullptr, "&New Window", WindowNew, kDocument},
        {"&Window", nullptr, "&Cascade", WindowCascade, kDocument},
        {"&Window", nullptr, "&Tile", WindowTile, kDocument},
        {"&Window", nullptr, "&Arrange Icons", WindowArrange, kDocument},

        {"&Help", nullptr, "Torvik Help", HelpContents, kBoth},
        {"&Help", nullptr, "Torvik HTML Help", HtmlHelp, kBoth},
        {"&Help", nullptr, "&About Torvik...", AppAbout, kBoth},
    };
    return rows;
}

// Keys that CMainFrame::installAccelerators appends to each command's action and adds to the frame
// itself, so they work even when the current menu lacks the command. A command may have several
// rows: Ctrl+C and Ctrl+Insert both reach EditCopy, and both end up among that action's shortcuts.
const QList<Accelerator>& accelerators() {
    static const QList<Accelerator> table = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), FileNew},
        {QKeySequence(Qt::CTRL | Qt::Key_O), FileOpen},
        {QKeySequence(Qt::CTRL | Qt::Key_S), FileSave},
        {QKeySequence(Qt::CTRL | Qt::Key_P), FilePrint},
        {QKeySequence(Qt::CTRL | Qt::Key_C), EditCopy},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), EditCopy},
        {QKeySequence(Qt::CTRL | Qt::Key_V), EditPaste},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), EditPaste},
        {QKeySequence(Qt::CTRL | Qt::Key_X), EditCut},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), EditCut},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), EditUndo},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), EditUndo},
        {QKeySequence(Qt::Key_F6), NextPane},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), PrevPane},
    };
    return table;
}

// The File toolbar's buttons are the commands listed for its image resource. The frame uses the
// same list for the toolbar definition, the Customize sheet's button groups and the status tips.
QList<int> fileToolBarButtons() {
    return res::toolbarImageCommands(res::kFileToolBarImages);
}

// The same for the Help toolbar, from its own image resource.
QList<int> helpToolBarButtons() {
    return res::toolbarImageCommands(res::kHelpToolBarImages);
}

// Every command id of items() once, in menu order, with separators left out. For the first File
// rows (FileNew, FileOpen, FileClose, FileSave, FileSaveAs, then a separator) the list starts
// FileNew, FileOpen, FileClose, FileSave, FileSaveAs. CMainFrame::describeCommands gives each of
// these a status tip and tooltip.
QList<int> menuCommands() {
    QList<int> commands;
    for (const MenuItemDef& item : items()) {
        // Id 0 marks a separator, so it is skipped. The contains check keeps a command that sits
        // in several rows to its first position.
        if (item.id && !commands.contains(item.id))
            commands.append(item.id);
    }
    return commands;
}

}  // namespace menu_table
