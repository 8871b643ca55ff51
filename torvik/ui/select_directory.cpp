// select_directory.cpp - the folder chooser.
#include "select_directory.h"

#include <QDir>

DlgSelectDir::DlgSelectDir(const QString& initialFolder, QWidget* owner)
    : QFileDialog(owner, tr("Open"), initialFolder) {
    setObjectName(QStringLiteral("DlgSelectDir"));
    // Qt's own dialog, the same on every desktop, showing folders only.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::ShowDirsOnly);
    setFileMode(QFileDialog::Directory);
    setAcceptMode(QFileDialog::AcceptOpen);
    setLabelText(QFileDialog::LookIn, tr("&Directories:"));
}

QString SelectDirectory(const QString& initialFolder, QWidget* owner) {
    // The old current directory is saved first; the process only moves into the initial folder
    // when that folder is non-empty and the move succeeds, and moved records whether a restore is
    // needed.
    const QString remembered = QDir::currentPath();
    const bool moved = !initialFolder.isEmpty() && QDir::setCurrent(initialFolder);
    QString chosen;
    {
        // The dialog lives in its own block, so it is destroyed before the current directory is
        // put back below.
        DlgSelectDir dialog(initialFolder, owner);
        if (dialog.exec() == QDialog::Accepted) {
            const QStringList selected = dialog.selectedFiles();
            // With no selected entry the folder the dialog has open is used; otherwise the first
            // selection is tidied, so "C:/work/./src/" becomes "C:/work/src".
            chosen = selected.isEmpty() ? dialog.directory().absolutePath()
                                        : QDir::cleanPath(selected.constFirst());
        }
    }
    if (moved)
        QDir::setCurrent(remembered);
    // Cancel leaves chosen empty, so an empty string is returned; otherwise separators follow the
    // platform, such as backslashes on Windows.
    return QDir::toNativeSeparators(chosen);
}
