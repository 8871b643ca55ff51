// find_dialog.h - SECEditFindDialog, the modeless Find dialog (template
// 22700) and Replace dialog (22701) of an editor view: the search and
// replacement combo boxes with their histories, the options, the direction,
// and the buttons. The dialog only collects what the user asks for; each
// button press reaches the owning view as one action, which runs the search
// (view_find.cpp).
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

// What the dialog holds, in the engine's single-byte text.
struct SECEditFindData {
    std::string findWhat;
    std::string replaceWith;
    int matchCase = 0;
    int regex = 0;
    int wrap = 1;
    int forward = 1;
    int wholeWord = 0;
};

class SECEditFindDialog : public QDialog {
    Q_OBJECT
  public:
    // The buttons' actions, and Closing when the dialog goes away (Cancel,
    // Escape, the close button, or closed by the view).
    enum Action { FindNext, MarkAll, Replace, ReplaceAll, Closing };
    // Combo box ids of the templates.
    static constexpr int kFindWhatId = 103;
    static constexpr int kReplaceWithId = 106;

    SECEditFindDialog(bool isReplace, QWidget* owner);

    bool isReplace() const { return isReplace_; }
    // Sets the controls (data exchange into the dialog) and fills the combo
    // boxes from the histories: when the search text is empty, the first
    // entry becomes the current text.
    void setData(const SECEditFindData& data, const std::vector<std::string>& findHistory,
                 const std::vector<std::string>& replaceHistory);
    // The controls' values; the strings are the combo boxes' texts.
    SECEditFindData data() const;
    // Refreshes the history lists and keeps the texts being edited.
    void setHistories(const std::vector<std::string>& findHistory,
                      const std::vector<std::string>& replaceHistory);
    // "&Replace" and "Replace &All".
    void enableReplace(bool on);
    void focusFindWhat();
    void focusReplaceButton();

    // Controls, for the view's focus rules and for tests.
    QComboBox* findWhat() const { return findWhat_; }
    QComboBox* replaceWith() const { return replaceWith_; }
    QPushButton* button(Action action) const;
    QCheckBox* wholeWordBox() const { return wholeWord_; }
    QCheckBox* matchCaseBox() const { return matchCase_; }
    QCheckBox* regexBox() const { return regex_; }
    QCheckBox* wrapBox() const { return wrap_; }
    QRadioButton* upButton() const { return up_; }

  signals:
    void action(int action);
    void helpRequested();

  protected:
    void done(int result) override;

  private:
    QPushButton* addButton(const char* text, Action action);
    static void fillCombo(QComboBox* combo, const std::vector<std::string>& history);

    bool isReplace_;
    bool closing_ = false;
    QComboBox* findWhat_ = nullptr;
    QComboBox* replaceWith_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QCheckBox* regex_ = nullptr;
    QCheckBox* wrap_ = nullptr;
    QRadioButton* up_ = nullptr;
    QRadioButton* down_ = nullptr;
    QPushButton* buttons_[4] = {};
};
