// select_directory.h - DlgSelectDir and SelectDirectory: the folder chooser
// behind the Program Directory command.
//
// The chooser starts in the initial folder and returns the folder the user
// had open when pressing OK, or the empty string on Cancel. The process's
// current directory is the same after the call as before.
#pragma once

#include <QFileDialog>
#include <QString>

class DlgSelectDir : public QFileDialog {
    Q_OBJECT
  public:
    DlgSelectDir(const QString& initialFolder, QWidget* owner);
};

QString SelectDirectory(const QString& initialFolder, QWidget* owner);
