// scripted_prompts.h - UserPrompts that answer from a script and record
// every question, so the program's GUI tests can drive and check the message
// boxes. Installed for its lifetime.
#pragma once

#include "user_prompts.h"

#include <QStringList>
#include <deque>
#include <vector>

namespace gui_test {

class ScriptedPrompts : public UserPrompts {
  public:
    ScriptedPrompts() { UserPrompts::install(this); }
    ~ScriptedPrompts() override { UserPrompts::install(nullptr); }

    // Answers given in order; when none is left, `fallback` is given.
    std::deque<QMessageBox::StandardButton> answers;
    QMessageBox::StandardButton fallback = QMessageBox::Cancel;
    QString fileToOpen;
    QString fileToSave;

    std::vector<Message> asked;
    std::vector<FileRequest> fileRequests;
    std::vector<Beep> beeps;

    QMessageBox::StandardButton ask(QWidget*, const Message& message) override {
        asked.push_back(message);
        if (answers.empty())
            return fallback;
        const auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QString openFileName(QWidget*, const FileRequest& request) override {
        fileRequests.push_back(request);
        return fileToOpen;
    }
    QString saveFileName(QWidget*, const FileRequest& request) override {
        fileRequests.push_back(request);
        return fileToSave;
    }
    void beep(Beep kind) override { beeps.push_back(kind); }

    QStringList captions() const {
        QStringList list;
        for (const Message& message : asked)
            list << message.caption;
        return list;
    }
};

}  // namespace gui_test
