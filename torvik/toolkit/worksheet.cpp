// worksheet.cpp - the document window.
#include "worksheet.h"

// Closing the window deletes it.
SECWorksheet::SECWorksheet(QWidget* parent) : QMdiSubWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
}

// Returning false passes every command on along the chain.
bool SECWorksheet::executeCommand(int) {
    return false;
}

bool SECWorksheet::updateCommand(CmdUI&) {
    return false;
}
