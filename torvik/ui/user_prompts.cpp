// user_prompts.cpp - the Qt dialogs behind UserPrompts, and the hook that
// replaces them.
#include "user_prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <utility>

namespace {

class QtPrompts final : public UserPrompts {
  public:
    QMessageBox::StandardButton ask(QWidget* parent, const Message& message) override {
        QString text = message.text;
        // Windows line endings become single newlines, so each line break appears once in the box.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QMessageBox box(message.icon, message.caption, text, message.buttons, parent);
        // exec returns the value of the pressed standard button, which is cast back to its type.
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }

    QString openFileName(QWidget* parent, const FileRequest& request) override {
        // The empty caption leaves the default title, and proposedName is used as the dialog's
        // starting location.
        QFileDialog dialog(parent, QString(), request.proposedName, request.filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // Only a file that already exists can be accepted.
        dialog.setFileMode(QFileDialog::ExistingFile);
        // A name typed without an extension gets the suffix, so "prog" becomes "prog.BAS".
        dialog.setDefaultSuffix(request.defaultSuffix);
        return runFileDialog(dialog);
    }

    QString saveFileName(QWidget* parent, const FileRequest& request) override {
        QFileDialog dialog(parent, QString(), request.proposedName, request.filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(request.defaultSuffix);
        return runFileDialog(dialog);  // asks before overwriting by default
    }

    // Every kind of beep gives the same system beep.
    void beep(Beep) override { QApplication::beep(); }

  private:
    static QString runFileDialog(QFileDialog& dialog) {
        // Cancel, or OK with nothing selected, gives the empty string.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
};

UserPrompts* installedPrompts = nullptr;

}  // namespace

UserPrompts::FileRequest UserPrompts::basicFiles(const QString& proposedName) {
    return {QStringLiteral("BAS"), proposedName,
            QStringLiteral("BASIC files (*.bas);;All files (*)")};
}

UserPrompts& UserPrompts::current() {
    // Created on the first call and kept for the rest of the process, so current() always has a
    // fallback.
    static QtPrompts qtPrompts;
    return installedPrompts ? *installedPrompts : qtPrompts;
}

UserPrompts* UserPrompts::install(UserPrompts* prompts) {
    // The previous prompts are handed back so that a test can restore them; nullptr there means
    // the Qt dialogs were in use.
    return std::exchange(installedPrompts, prompts);
}
