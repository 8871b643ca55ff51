// edit_view_merge.cpp - Merge: a file chosen by the user is inserted as
// whole lines before the caret line, with the engine's insert-file
// operation, as one undo step.
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include <cstring>

#include "edit_view.h"

void SECEditView::OnMerge() {
    SECEditBuffer& buffer = *Buffer();
    if (buffer.IsReadOnly()) {
        Report(SECEditErrReadOnly);
        return;
    }
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Merge"), QString(), tr("BASIC Files (*.bas);;All Files (*)"));
    if (path.isEmpty())
        return;
    Report(MergeFile(QFile::encodeName(path).toStdString()));
}

int SECEditView::MergeFile(const std::string& path) {
    SECEditBuffer& buffer = *Buffer();
    SyncLines();
    if (hasSelection())
        ClearSelection();
    const int number = caret_.number;
    SECEditPos at{caret_.line, 0};
    const int result = buffer.InsertFile(at, path.c_str(), 1);
    if (result > 0 && result < SECEditErrReadOnly) {
        // A failure of the system: its own text.
        if (interactive_)
            QMessageBox::warning(this, QString(), QString::fromLocal8Bit(std::strerror(result)));
        return 0;
    }
    SyncLines();
    SetCaret(LineAt(number), 0);
    AfterEdit(SECEditHintTextChanged, number);
    return result;
}
