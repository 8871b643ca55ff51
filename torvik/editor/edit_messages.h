// The engine's message numbers and texts (one table, shared with the editor
// view), and the sink through which the engine shows a message while it works
// (the view implements it with a message box).
#pragma once

#include <string>

enum SECEditMessage : int {
    SECEditErrReadOnly = 22575,        // "The file is read only."
    SECEditErrClipboardEmpty = 22576,  // "The clipboard is empty."
    SECEditErrCantRead = 22577,        // "Can't read data."
    SECEditErrLineTooLong = 22578,     // maximum line length would be exceeded
    SECEditErrOutOfMemory = 22579,     // "Out of memory."
    SECEditErrEndOfFile = 22580,       // "End of file."
    SECEditErrNoSelection = 22581,     // "There is no selection."
    SECEditErrTopOfFile = 22583,       // "Top of file."
    SECEditErrNoText = 22584,          // "There is no text."
    SECEditErrStreamOnly = 22585,      // "Stream Only."
    SECEditMsgNotFound = 22586,        // "The string '%s' was not found."
    SECEditMsgFinishedSearch = 22588,  // "Finished searching for '%s'."
    SECEditErrJoinLine = 22589,        // "Join line."
    SECEditHintDeleteLine = 22590,     // "Delete line." (update hint)
    SECEditErrNulls = 22609,           // NUL bytes in a file
    SECEditMsgLinesWrapped = 22610,    // lines wider than the maximum, wrapped
    SECEditMsgTooComplex = 22611,      // a regular expression gave up on the text
    SECEditMsgSearchTooLong = 22612,   // a find or replace text over 16384 bytes
};

// The text of a message number (a printf format where the message takes an
// argument), or null for a number the engine does not know.
const char* SECEditMessageText(int id);

// The text of a message with its one argument filled in (the argument is
// ignored by texts without one). An unknown number gives an empty string.
std::string SECEditFormatMessage(int id, const std::string& argument);
std::string SECEditFormatMessage(int id, int argument);

// Receives messages the engine shows while an operation runs (for example
// 22610 while a file with over-long lines is read). The operation goes on
// after the sink returns.
class SECEditMessageSink {
  public:
    virtual ~SECEditMessageSink() = default;
    virtual void ShowMessage(int id, const std::string& text) = 0;
};
