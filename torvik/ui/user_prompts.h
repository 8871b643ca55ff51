// user_prompts.h - the message boxes, file dialogs and beeps of the whole
// program, behind one interface so that tests can answer them.
//
// By default the Qt dialogs are used. install() replaces them process-wide
// (tests install a scripted set before creating the TTY window, whose
// connect may ask a question at once).
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

class UserPrompts {
  public:
    enum class Beep { Default, Exclamation, Stop };

    struct Message {
        QString text;
        QString caption;
        QMessageBox::StandardButtons buttons = QMessageBox::Ok;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };

    struct FileRequest {
        QString defaultSuffix;  // without the dot, e.g. "BAS"
        QString proposedName;
        QString filter;  // Qt filter, e.g. "BASIC files (*.bas);;All files (*)"
    };

    // Open or save a BASIC source file.
    static FileRequest basicFiles(const QString& proposedName = {});

    virtual ~UserPrompts() = default;

    // Shows a modal message; returns the button chosen.
    virtual QMessageBox::StandardButton ask(QWidget* parent, const Message& message) = 0;
    // The file chosen to open or to save; empty when cancelled.
    virtual QString openFileName(QWidget* parent, const FileRequest& request) = 0;
    virtual QString saveFileName(QWidget* parent, const FileRequest& request) = 0;
    virtual void beep(Beep kind) = 0;

    // The prompts in use: the installed ones, else the Qt dialogs.
    static UserPrompts& current();
    // Installs prompts for the whole process (nullptr restores the Qt ones);
    // returns the ones installed before.
    static UserPrompts* install(UserPrompts* prompts);
};
