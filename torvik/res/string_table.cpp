// string_table.cpp - the string table.
#include "string_table.h"

#include "resource_ids.h"

#include <QHash>
#include <QStringList>

namespace res {
namespace {

// The table is built once, on first use. Command ids and string ids share one key space. A command
// entry holds its status-bar prompt, then "\n", then its tooltip. Entries with no "\n" have no
// tooltip, and entries starting with "\n" have an empty prompt.
const QHash<int, QString>& table() {
    static const QHash<int, QString> strings = {
        {kStrAppTitle, "Torvik"},
        {kStrFrameTitle, "Torvik"},
        {kStrDocTemplate,
         "\nuntitled\nBasic\nBasic source code (*.bas)\n.bas\nTorvik.Document\nBasic Source File"},
        {kStrReady, "Ready"},
        {kStrPositionSizer, "Line 0000  Col 00000"},
        {kStrCustomize, "Customize"},
        {kStrCommandPage, "Command"},
        {cmd::FileNew, "Create a new document\nNew"},
        {cmd::FileOpen, "Open an existing document\nOpen"},
        {cmd::FileClose, "Close the active document\nClose"},
        {cmd::FileSave, "Save the active document\nSave"},
        {cmd::FileSaveAs, "Save the active document with a new name\nSave As"},
        {cmd::FilePrint, "Print the active document\nPrint"},
        {cmd::FilePrintPreview, "Display full pages\nPrint Preview"},
        {cmd::PageSetup, "Changes the page layout settings\nPage Setup"},
        {cmd::FilePrintSetup, "Change the printer and printing options\nPrint Setup"},
        {cmd::FileMruFirst, "Open this document"},
        {cmd::AppExit, "Quit the application; prompts to save documents\nExit"},
        {cmd::EditUndo, "Undo the last action\nUndo"},
        {cmd::EditRedo, "Redo the previously undone action\nRedo"},
        {cmd::EditCut, "Cut the selection and put it on the Clipboard\nCut"},
        {cmd::EditCopy, "Copy the selection and put it on the Clipboard\nCopy"},
        {cmd::EditPaste, "Insert Clipboard contents\nPaste"},
        {cmd::EditFind, "Find the specified text\nFind"},
        {cmd::EditFindNext, "Finds the next occurence of the search text\nFind Next"},
        {cmd::EditReplace, "Replace specific text with different text\nReplace"},
        {cmd::ToggleBookmark, "\nToggle Bookmark"},
        {cmd::NextBookmark, "\nNext Bookmark"},
        {cmd::PrevBookmark, "\nPrevious Bookmark"},
        {cmd::ClearBookmarks, "\nClear All Bookmarks"},
        {cmd::ViewToolbar, "Show or hide the toolbar\nToggle ToolBar"},
        {cmd::ViewStatusBar, "Show or hide the status bar\nToggle StatusBar"},
        {cmd::ViewGrippers, "Enable or disable toolbar grippers"},
        {cmd::ViewTty, "Show or hide the TTY window"},
        {cmd::DownloadFile, "Select a file to send to the board"},
        {cmd::DownloadCurrent, "Send the file in the currently active edit window to the board"},
        {cmd::BootstrapOrla, "Bootstrap the Orla Mk2 board"},
        {cmd::BootstrapTessel, "Bootstrap the Tessel board"},
        {cmd::VerifyBoardProgram,
         "Compare the program on the board with the active editor file\nVerify"},
        {cmd::ProgramDirectory, "Set the Pellam directory"},
        {cmd::TtyLogStart, "Append everything the board sends to a file"},
        {cmd::TtyLogStop, "Close the TTY log file"},
        {cmd::TtyLogSent, "Also log what is sent to the board, marked [TX:...]"},
        {cmd::TtyLogTimestamps, "Start each logged line with the date and time"},
        {cmd::WindowNew, "Open another window for the active document\nNew Window"},
        {cmd::WindowCascade, "Arrange windows so they overlap\nCascade Windows"},
        {cmd::WindowTile, "Arrange windows as non-overlapping tiles\nTile Windows"},
        {cmd::WindowArrange, "Arrange icons at the bottom of the window\nArrange Icons"},
        {cmd::AppAbout, "Display program information, version number and copyright\nAbout"},
    };
    return strings;
}

// Splits the string at each '\n' and returns the part at index, or an empty string when there are
// fewer parts. For example, "\nNext Bookmark" gives an empty prompt and the tooltip "Next
// Bookmark", and "Open this document" gives no tooltip. An unknown id gives an empty string for
// both.
QString part(int id, int index) {
    const QStringList parts = loadString(id).split(QLatin1Char('\n'));
    return index < parts.size() ? parts.at(index) : QString();
}

}  // namespace

// QHash::value returns a default-constructed, empty QString for an id that is not in the table.
QString loadString(int id) {
    return table().value(id);
}

QString commandPrompt(int id) {
    return part(id, 0);
}

QString commandTooltip(int id) {
    return part(id, 1);
}

}  // namespace res
