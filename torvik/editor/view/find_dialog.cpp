// find_dialog.cpp - the Find and Replace dialogs: controls in the order of
// their templates, data exchange, and the buttons turned into actions.
#include "find_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ansi_text.h"

namespace {

// Typed text is never added to the list (NoInsert), so the list holds only the history that
// fillCombo puts there. The id is kept as the "controlId" property, and the width fits at least 28
// characters.
QComboBox* NewCombo(QWidget* parent, int id) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumContentsLength(28);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setProperty("controlId", id);
    return combo;
}

// A null combo gives empty text. replaceWith_ is only created for a Replace dialog, so a Find
// dialog reports an empty replacement.
std::string ComboText(const QComboBox* combo) {
    return combo ? QStringToAnsi(combo->currentText()) : std::string();
}

}  // namespace

// WA_DeleteOnClose makes the dialog delete itself once it closes. It is modeless, so the view can
// still be edited while it is open.
SECEditFindDialog::SECEditFindDialog(bool isReplace, QWidget* owner)
    : QDialog(owner), isReplace_(isReplace) {
    setWindowTitle(isReplace ? "Replace" : "Find");
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    auto* fields = new QGridLayout;
    // The ampersands make Alt mnemonics, and setBuddy sends the label's mnemonic on to the combo.
    auto* findLabel = new QLabel("Fi&nd What:", this);
    findWhat_ = NewCombo(this, kFindWhatId);
    findLabel->setBuddy(findWhat_);
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(findWhat_, 0, 1);
    if (isReplace_) {
        auto* replaceLabel = new QLabel("Re&place With:", this);
        replaceWith_ = NewCombo(this, kReplaceWithId);
        replaceLabel->setBuddy(replaceWith_);
        fields->addWidget(replaceLabel, 1, 0);
        fields->addWidget(replaceWith_, 1, 1);
    }

    wholeWord_ = new QCheckBox("Match &Whole Word Only", this);
    matchCase_ = new QCheckBox("Match &Case", this);
    regex_ = new QCheckBox("Regular &expression", this);
    wrap_ = new QCheckBox("Wrap around search", this);
    auto* options = new QVBoxLayout;
    for (QCheckBox* box : {wholeWord_, matchCase_, regex_, wrap_})
        options->addWidget(box);

    // Both radio buttons share the group box as parent, so checking one unchecks the other.
    auto* direction = new QGroupBox("Direction", this);
    up_ = new QRadioButton("&Up", direction);
    down_ = new QRadioButton("&Down", direction);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(up_);
    directionLayout->addWidget(down_);
    auto* lower = new QHBoxLayout;
    lower->addLayout(options);
    lower->addWidget(direction, 0, Qt::AlignTop);

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(lower);
    left->addStretch();

    auto* right = new QVBoxLayout;
    // Find Next is the default button, so Enter in a combo presses it. Every other button turns
    // autoDefault off, so focus on them does not take the default away.
    QPushButton* findNext = addButton("&Find Next", FindNext);
    findNext->setDefault(true);
    right->addWidget(findNext);
    if (isReplace_) {
        right->addWidget(addButton("&Replace", Replace));
        right->addWidget(addButton("Replace &All", ReplaceAll));
    } else {
        right->addWidget(addButton("&Mark All", MarkAll));
    }
    // Cancel goes through reject into done, which emits Closing.
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    right->addWidget(cancel);
    auto* help = new QPushButton("&Help", this);
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, &SECEditFindDialog::helpRequested);
    right->addWidget(help);
    right->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    setSizeGripEnabled(false);
}

// Each created button is recorded under its action, and its click emits the action signal with
// that action. A Find dialog records no Replace buttons, and a Replace dialog records no Mark All.
QPushButton* SECEditFindDialog::addButton(const char* text, Action action) {
    auto* button = new QPushButton(text, this);
    button->setAutoDefault(false);
    buttons_[action] = button;
    connect(button, &QPushButton::clicked, this, [this, action] { emit this->action(action); });
    return button;
}

// Closing and any later action have no button, so they give null.
QPushButton* SECEditFindDialog::button(Action action) const {
    return action < Closing ? buttons_[action] : nullptr;
}

// Up is checked only when data.forward is false. The texts are set before the histories, because
// fillCombo keeps the current text across its clear. An empty text shows the first history entry,
// if there is one, and selecting all lets typing replace it.
void SECEditFindDialog::setData(const SECEditFindData& data,
                                const std::vector<std::string>& findHistory,
                                const std::vector<std::string>& replaceHistory) {
    wholeWord_->setChecked(data.wholeWord != 0);
    matchCase_->setChecked(data.matchCase != 0);
    regex_->setChecked(data.regex != 0);
    wrap_->setChecked(data.wrap != 0);
    (data.forward ? down_ : up_)->setChecked(true);
    findWhat_->setEditText(AnsiToQString(data.findWhat));
    if (replaceWith_)
        replaceWith_->setEditText(AnsiToQString(data.replaceWith));
    setHistories(findHistory, replaceHistory);
    if (findWhat_->currentText().isEmpty() && findWhat_->count() > 0)
        findWhat_->setCurrentIndex(0);
    if (replaceWith_ && replaceWith_->currentText().isEmpty() && replaceWith_->count() > 0)
        replaceWith_->setCurrentIndex(0);
    findWhat_->lineEdit()->selectAll();
    enableReplace(true);
}

// The text is saved first because clear() would erase it. An index of -1 leaves no history entry
// selected. A null combo is skipped.
void SECEditFindDialog::fillCombo(QComboBox* combo, const std::vector<std::string>& history) {
    if (!combo)
        return;
    const QString text = combo->currentText();
    combo->clear();
    for (const std::string& entry : history)
        combo->addItem(AnsiToQString(entry));
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

void SECEditFindDialog::setHistories(const std::vector<std::string>& findHistory,
                                     const std::vector<std::string>& replaceHistory) {
    fillCombo(findWhat_, findHistory);
    fillCombo(replaceWith_, replaceHistory);
}

// forward is true whenever Up is unchecked, including when neither radio button is checked.
SECEditFindData SECEditFindDialog::data() const {
    SECEditFindData data;
    data.findWhat = ComboText(findWhat_);
    data.replaceWith = ComboText(replaceWith_);
    data.matchCase = matchCase_->isChecked();
    data.regex = regex_->isChecked();
    data.wrap = wrap_->isChecked();
    data.forward = !up_->isChecked();
    data.wholeWord = wholeWord_->isChecked();
    return data;
}

// Find Next is always enabled. Only a Replace dialog has Replace buttons to switch.
void SECEditFindDialog::enableReplace(bool on) {
    buttons_[FindNext]->setEnabled(true);
    if (isReplace_) {
        buttons_[Replace]->setEnabled(on);
        buttons_[ReplaceAll]->setEnabled(on);
    }
}

void SECEditFindDialog::focusFindWhat() {
    findWhat_->setFocus();
    findWhat_->lineEdit()->selectAll();
}

// On a Find dialog this does nothing.
void SECEditFindDialog::focusReplaceButton() {
    if (isReplace_)
        buttons_[Replace]->setFocus();
}

// Every way the dialog goes (Cancel, Escape, the window's close button, the
// view closing it) tells the view once, before the dialog is deleted.
void SECEditFindDialog::done(int result) {
    // closing_ is set before the emit, so a handler that closes the dialog again re-enters done
    // without emitting a second Closing.
    if (!closing_) {
        closing_ = true;
        emit action(Closing);
    }
    QDialog::done(result);
}
