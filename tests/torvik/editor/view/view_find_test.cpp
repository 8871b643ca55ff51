// Find and replace through the dialogs, offscreen: Replace All over a table
// of patterns (templates, replacements holding the pattern, expressions
// that match the empty string, whole words), a run of the Replace dialog to
// its end, the backward end rules, Find Next and its empty history, Mark
// All, the history lists, Undo after Replace All, and refused input.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "edit_search_history.h"
#include "find_dialog.h"
#include "view_fixture.h"

namespace view_test {
namespace {

using namespace edit_cmd;
using Action = SECEditFindDialog::Action;

struct Options {
    bool regex = false;
    bool matchCase = false;
    bool forward = true;
    bool wrap = true;
    bool wholeWord = false;
};

struct FindTest : ViewTest {
    // Opens the Find (or Replace) dialog of view and fills it in.
    SECEditFindDialog& Open(TestView& view, bool replace, const std::string& find,
                            const Options& options = {}, const std::string& replaceWith = {}) {
        view.executeCommand(replace ? Replace : Find);
        SECEditFindDialog* dialog = view.findDialog();
        EXPECT_NE(dialog, nullptr);
        dialog->findWhat()->setEditText(QString::fromLatin1(find.c_str()));
        if (replace)
            dialog->replaceWith()->setEditText(QString::fromLatin1(replaceWith.c_str()));
        dialog->regexBox()->setChecked(options.regex);
        dialog->matchCaseBox()->setChecked(options.matchCase);
        dialog->wrapBox()->setChecked(options.wrap);
        dialog->wholeWordBox()->setChecked(options.wholeWord);
        dialog->upButton()->setChecked(!options.forward);
        return *dialog;
    }

    static void Press(SECEditFindDialog& dialog, Action action) {
        ASSERT_TRUE(dialog.button(action)->isEnabled());
        dialog.button(action)->click();
    }

    // Ends a dialog still open (a test that leaves it would hand its run to
    // the next test).
    void TearDown() override {
        for (auto* dialog : window->findChildren<SECEditFindDialog*>())
            dialog->close();
    }
};

std::string SelectedText(TestView& view) {
    return view.SelectionText();
}

TEST_F(FindTest, ReplaceAllEndsAndContinuesAfterEachReplacement) {
    struct Row {
        const char* note;
        const char* text;
        const char* find;
        const char* replace;
        Options options;
        const char* expected;
    } rows[] = {
        {"every match expands the unchanged template", "ab ac\r\n", "a(.)", "\\1", {.regex = true},
         "b c\\r\\n"},
        {"a replacement holding the pattern", "a a\r\na\r\n", "a", "aa", {}, "aa aa\\r\\n|aa\\r\\n"},
        {"empty matches: once at each place, not beside a match", "abc\r\nxxd\r\n", "x*", "-",
         {.regex = true}, "-a-b-c-\\r\\n|-d-\\r\\n"},
        {"^ only at a line's real start", "ab\r\ncd\r\n", "^", "> ", {.regex = true},
         "> ab\\r\\n|> cd\\r\\n"},
        {"$ before the line end, never inside it", "ab\r\ncd\r\n", "$", ";", {.regex = true},
         "ab;\\r\\n|cd;\\r\\n"},
        {"case folded, the matched text keeps its case", "Go GO go\r\n", "(g)o", "[&]",
         {.regex = true}, "[Go] [GO] [go]\\r\\n"},
        {"whole words only", "cat concat cat_ cat.\r\n", "cat", "dog", {.wholeWord = true},
         "dog concat cat_ dog.\\r\\n"},
        {"nothing found, nothing changed", "ABC\r\n", "[0-9]", "x", {.regex = true},
         "ABC\\r\\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        SECEditBuffer& buffer = NewBuffer(row.text);
        TestView* view = NewView(buffer);
        SECEditFindDialog& dialog = Open(*view, true, row.find, row.options, row.replace);
        const std::string before = Dump(buffer);
        Press(dialog, Action::ReplaceAll);
        EXPECT_EQ(Dump(buffer), row.expected);
        const bool replaced = Dump(buffer) != before;
        EXPECT_EQ(view->findDialog() == nullptr, replaced);  // closes after replacing
        EXPECT_EQ(view->messages, replaced ? std::vector<int>{} : std::vector<int>{22586});
        TearDown();
    }
}

TEST_F(FindTest, UndoAfterReplaceAllRestoresTheText) {
    SECEditBuffer& buffer = NewBuffer("10 GOSUB 100\r\n20 GOSUB 200\r\n");
    TestView* view = NewView(buffer);
    view->GoTo(2, 3);
    Press(Open(*view, true, "gosub", {}, "GOTO"), Action::ReplaceAll);
    EXPECT_EQ(Dump(buffer), "10 GOTO 100\\r\\n|20 GOTO 200\\r\\n");
    EXPECT_EQ(view->caretNumber(), 2);  // after the last replacement
    EXPECT_EQ(view->caretColumn(), 7);
    EXPECT_FALSE(SECEditView::searchActive());
    ASSERT_EQ(buffer.Undo(), 1);  // one replacement per step
    EXPECT_EQ(Dump(buffer), "10 GOTO 100\\r\\n|20 GOSUB 200\\r\\n");
    ASSERT_EQ(buffer.Undo(), 1);
    EXPECT_EQ(Dump(buffer), "10 GOSUB 100\\r\\n|20 GOSUB 200\\r\\n");
}

TEST_F(FindTest, ReplaceAllWithoutAMatchLeavesTheCaret) {
    SECEditBuffer& buffer = NewBuffer("one\r\ntwo\r\n");
    TestView* view = NewView(buffer);
    view->GoTo(2, 2);
    Press(Open(*view, true, "three", {}, "x"), Action::ReplaceAll);
    EXPECT_EQ(view->caretNumber(), 2);
    EXPECT_EQ(view->caretColumn(), 2);
    EXPECT_EQ(view->messages, std::vector<int>{22586});
    EXPECT_EQ(view->arguments, std::vector<std::string>{"three"});
    EXPECT_NE(view->findDialog(), nullptr);
}

// Replace replaces the found text and finds the next; once the wrapped
// search comes back to the only match left, the run is finished.
TEST_F(FindTest, ReplaceDialogRunsToTheEnd) {
    SECEditBuffer& buffer = NewBuffer("x ab\r\nac y ab\r\n");
    TestView* view = NewView(buffer);
    view->GoTo(2, 0);
    SECEditFindDialog& dialog = Open(*view, true, "a(.)", {.regex = true}, "<\\1>");
    Press(dialog, Action::Replace);  // no found text yet: acts as Find Next
    EXPECT_EQ(SelectedText(*view), "ac");
    EXPECT_TRUE(SECEditView::searchActive());
    Press(dialog, Action::Replace);  // the expansion for the selected match
    EXPECT_EQ(Dump(buffer), "x ab\\r\\n|<c> y ab\\r\\n");
    EXPECT_EQ(view->selStartNumber(), 2);
    EXPECT_EQ(view->selStartColumn(), 6);
    Press(dialog, Action::Replace);  // finds the next on line 1 (wrapped)
    EXPECT_EQ(view->selStartNumber(), 1);
    EXPECT_TRUE(view->messages.empty());
    Press(dialog, Action::Replace);  // nothing left after it
    EXPECT_EQ(Dump(buffer), "x <b>\\r\\n|<c> y <b>\\r\\n");
    EXPECT_EQ(view->messages, std::vector<int>{22588});
    EXPECT_EQ(view->findDialog(), nullptr);
    EXPECT_FALSE(SECEditView::searchActive());

    // A single match found again by the wrapped pass ends the run too.
    SECEditFindDialog& again = Open(*view, true, "y", {}, "z");
    Press(again, Action::FindNext);
    Press(again, Action::FindNext);
    EXPECT_EQ(view->messages, (std::vector<int>{22588, 22588}));
}

// The Replace dialog opens away from the caret, and a text found under it
// is scrolled out from under it.
TEST_F(FindTest, FoundTextIsNotHiddenUnderTheReplaceDialog) {
    std::string text;
    for (int i = 1; i <= 80; ++i)
        text += "10 GOSUB\r\n";
    SECEditBuffer& buffer = NewBuffer(text);
    TestView* view = NewView(buffer);
    window->setGeometry(window->screen()->availableGeometry());  // the whole screen
    view->resize(view->width(), window->height());
    SECEditFindDialog& dialog = Open(*view, true, "GOSUB", {}, "GOTO");
    const QRect area(view->viewport()->mapToGlobal(QPoint(0, 0)), view->viewport()->size());
    ASSERT_TRUE(dialog.frameGeometry().intersects(area));  // the test needs an overlap
    auto caretRow = [view, &area] {
        return QRect(area.left(), area.top() + (view->caretNumber() - view->topNumber()) *
                                                   view->lineHeight(),
                     area.width(), view->lineHeight());
    };
    EXPECT_FALSE(dialog.frameGeometry().intersects(caretRow()));  // opened away from the caret
    for (int line = 1; line <= 80; ++line) {  // row by row down past the dialog
        Press(dialog, Action::FindNext);
        ASSERT_EQ(view->caretNumber(), line);
        EXPECT_FALSE(dialog.frameGeometry().intersects(caretRow())) << line;
    }
}

// A run ends with its dialog, also when the dialog goes with its view.
TEST_F(FindTest, ClosingTheViewEndsTheRun) {
    SECEditBuffer& buffer = NewBuffer("abc\r\n");
    TestView* view = NewView(buffer);
    Press(Open(*view, true, "b", {}, "x"), Action::FindNext);
    ASSERT_TRUE(SECEditView::searchActive());
    delete view;
    EXPECT_FALSE(SECEditView::searchActive());
    TestView* other = NewView(buffer);
    Press(Open(*other, false, "q"), Action::FindNext);
    EXPECT_EQ(other->messages, std::vector<int>{22586});  // not "Finished searching"
}

TEST_F(FindTest, BackwardSearchEndRules) {
    struct Row {
        const char* note;
        bool regex;
        int expectedColumn;  // -1: not found
    } rows[] = {
        {"a plain match may end at the start offset", false, 3},
        {"an expression's match must end before it", true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        SECEditBuffer& buffer = NewBuffer("abcabcabc\r\n");
        TestView* view = NewView(buffer);
        view->GoTo(1, 6);
        Press(Open(*view, false, "abc", {.regex = row.regex, .forward = false, .wrap = false}),
              Action::FindNext);
        ASSERT_TRUE(view->hasSelection());
        EXPECT_EQ(view->selStartColumn(), row.expectedColumn);
        EXPECT_EQ(view->findDialog(), nullptr);  // the Find dialog closes after a find
        TearDown();
    }
}

TEST_F(FindTest, FindNextRepeatsTheLastSearch) {
    SECEditBuffer& buffer = NewBuffer("PRINT A\r\nprint b\r\n");
    TestView* view = NewView(buffer);
    CmdUI ui;
    ui.id = FindNext;
    view->updateCommand(ui);
    EXPECT_FALSE(ui.enabled);
    view->executeCommand(FindNext);  // empty history: opens the Find dialog
    ASSERT_NE(view->findDialog(), nullptr);
    EXPECT_FALSE(view->findDialog()->isReplace());
    EXPECT_EQ(view->findDialog()->findWhat()->currentText(), "PRINT");  // the word at the caret

    Press(*view->findDialog(), Action::FindNext);
    EXPECT_EQ(view->selEndColumn(), 5);
    view->updateCommand(ui);
    EXPECT_TRUE(ui.enabled);
    view->executeCommand(FindNext);
    EXPECT_EQ(view->foundFlag(), 1);
    EXPECT_EQ(view->selStartNumber(), 2);
    view->executeCommand(FindNext);  // wraps
    EXPECT_EQ(view->selStartNumber(), 1);

    profile.WriteProfileInt(SECEditFindSection, "Wrap search", 0);
    view->executeCommand(FindNext);
    view->executeCommand(FindNext);
    EXPECT_EQ(view->foundFlag(), 0);
    EXPECT_EQ(view->messages, std::vector<int>{22586});
}

TEST_F(FindTest, MarkAll) {
    SECEditBuffer& buffer = NewBuffer("10 REM a\r\n20 PRINT\r\n30 REM b\r\n40 REM c REM\r\n");
    TestView* view = NewView(buffer);
    view->GoTo(2, 3);
    Press(Open(*view, false, "^[0-9]+ REM", {.regex = true}), Action::MarkAll);
    EXPECT_EQ(view->findDialog(), nullptr);
    EXPECT_EQ(buffer.bookmarkCount, 3);
    std::string marks;
    for (SECEditLine* line = buffer.head; line; line = line->next)
        marks += (line->flags & SECEditLineBookmark) ? 'B' : '.';
    EXPECT_EQ(marks, "B.BB");
    EXPECT_EQ(view->caretNumber(), 3);  // the first bookmark below line 1
    EXPECT_EQ(view->caretColumn(), 0);

    SECEditBuffer& plain = NewBuffer("one\r\ntwo\r\n");
    TestView* other = NewView(plain);
    other->GoTo(2, 1);
    Press(Open(*other, false, "three"), Action::MarkAll);
    EXPECT_EQ(plain.bookmarkCount, 0);
    EXPECT_EQ(other->caretNumber(), 2);
    EXPECT_EQ(other->caretColumn(), 1);
}

TEST_F(FindTest, HistoriesListTheLastSearchesFirst) {
    SECEditBuffer& buffer = NewBuffer("alpha beta gamma\r\n");
    TestView* view = NewView(buffer);
    for (const char* text : {"alpha", "beta", "gamma", "beta"}) {
        SECEditFindDialog& dialog = Open(*view, true, text, {}, "");
        Press(dialog, Action::FindNext);
        dialog.close();
    }
    view->GoTo(1, 5);  // on no word: the dialog starts with the last search
    view->executeCommand(Replace);
    SECEditFindDialog& dialog = *view->findDialog();
    QStringList items;
    for (int i = 0; i < dialog.findWhat()->count(); ++i)
        items << dialog.findWhat()->itemText(i);
    EXPECT_EQ(items, QStringList({"beta", "gamma", "alpha"}));
    EXPECT_EQ(dialog.findWhat()->currentText(), "beta");
    EXPECT_EQ(profile.GetProfileString(SECEditFindSection, "Replace1", ""), "<OE empty string>");
    EXPECT_EQ(dialog.replaceWith()->count(), 1);
    EXPECT_EQ(dialog.replaceWith()->itemText(0), "");
}

TEST_F(FindTest, RefusedSearches) {
    SECEditBuffer& buffer = NewBuffer("c" + std::string(60, 'a') + "b\r\n");
    TestView* view = NewView(buffer);
    SECEditFindDialog& dialog = Open(*view, false, std::string(16385, 'a'));
    Press(dialog, Action::FindNext);
    EXPECT_EQ(view->messages, std::vector<int>{SECEditMsgSearchTooLong});
    EXPECT_TRUE(SECEditReadHistory(profile, SECEditFindKey).empty());  // nothing stored

    // Nested repeats backtrack without end on this line: the matcher gives up.
    dialog.findWhat()->setEditText("((a|aa)+)+c");
    dialog.regexBox()->setChecked(true);
    Press(dialog, Action::FindNext);
    EXPECT_EQ(view->messages.back(), SECEditMsgTooComplex);
    EXPECT_NE(view->findDialog(), nullptr);
}

}  // namespace
}  // namespace view_test
