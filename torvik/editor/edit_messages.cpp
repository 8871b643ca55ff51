// The table of the engine's message numbers and texts.
#include "edit_messages.h"

#include <cstdio>
#include <string_view>

namespace {

// One row of the message table: a message number and its text, which is a printf-style format when
// the message takes an argument.
struct MessageText {
    int id;
    const char* text;
};

// SECEditMessageText scans this table from the top and returns the first row whose number matches.
constexpr MessageText kMessages[] = {
    {SECEditErrReadOnly, "The file is read only."},
    {SECEditErrClipboardEmpty, "The clipboard is empty."},
    {SECEditErrCantRead, "Can't read data."},
    {SECEditErrLineTooLong, "Cannot complete operation.  Maximum line length would be exceeded."},
    {SECEditErrOutOfMemory, "Out of memory."},
    {SECEditErrEndOfFile, "End of file."},
    {SECEditErrNoSelection, "There is no selection."},
    {SECEditErrTopOfFile, "Top of file."},
    {SECEditErrNoText, "There is no text."},
    {SECEditErrStreamOnly, "Stream Only."},
    {SECEditMsgNotFound, "The string '%s' was not found."},
    {SECEditMsgFinishedSearch, "Finished searching for '%s'."},
    {SECEditErrJoinLine, "Join line."},
    {SECEditHintDeleteLine, "Delete line."},
    {SECEditErrNulls, "Nulls encounterd in file.  Use another editor to edit this file."},
    {SECEditMsgLinesWrapped,
     "This file contains lines longer than the %d character maximum.\r\nThe lines will be "
     "wrapped."},
    {SECEditMsgTooComplex, "The search pattern is too complex for this text."},
    {SECEditMsgSearchTooLong,
     "The text to find and the replacement may be at most 16384 characters long."},
};

// Replaces the first "%s" or "%d" of format by argument.
std::string FillPlaceholder(std::string_view format, std::string_view argument) {
    // The bound i + 1 < size keeps format[i + 1] in range. Only the first placeholder is replaced,
    // as plain text, so "Finished searching for '%s'." with "abc" gives "Finished searching for
    // 'abc'.".
    for (size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] == '%' && (format[i + 1] == 's' || format[i + 1] == 'd')) {
            std::string out(format.substr(0, i));
            out += argument;
            out += format.substr(i + 2);
            return out;
        }
    }
    // Without a placeholder the argument is dropped and the text comes back unchanged.
    return std::string(format);
}

}  // namespace

// The returned pointer is to a string literal, so it stays valid for the whole program.
const char* SECEditMessageText(int id) {
    for (const MessageText& message : kMessages) {
        if (message.id == id) {
            return message.text;
        }
    }
    return nullptr;
}

std::string SECEditFormatMessage(int id, const std::string& argument) {
    const char* text = SECEditMessageText(id);
    return text ? FillPlaceholder(text, argument) : std::string();
}

// The number becomes decimal text before it is substituted, so 16384 fills the "%d" of 22610 as
// "16384".
std::string SECEditFormatMessage(int id, int argument) {
    return SECEditFormatMessage(id, std::to_string(argument));
}
