// board_verify_test.cpp - in the running program against the simulated
// board: "Verify board program" (a match, differences, a silent board) and
// the way from a board message or a difference to the source line.
#include "board_source_links.h"
#include "command_router.h"
#include "document_manager.h"
#include "frame_status_bar.h"
#include "main_frame.h"
#include "program_differences_pane.h"
#include "resource_ids.h"
#include "torvik_app.h"
#include "torvik_doc.h"
#include "torvik_view.h"
#include "tty_fixture.h"

#include <sarn.h>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTreeWidget>

namespace board_test {
namespace {

class BoardVerifyTest : public TtyFixture {
  protected:
    void SetUp() override {
        TtyFixture::SetUp();
        app = std::make_unique<CTorvikApp>();
        ASSERT_TRUE(app->initInstance({QStringLiteral("torvik"), QStringLiteral("--no-splash")}));
    }

    void TearDown() override {
        app.reset();
        TtyFixture::TearDown();
    }

    QString writeProgram(const QString& name, const QByteArray& text) {
        QFile file(files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }

    CMainFrame& frame() { return *app->mainFrame(); }
    TtyDockingBar& tty() { return *frame().ttyBar(); }
    bool run(int command) { return frame().router().execute(command); }
    QString status() { return frame().frameStatusBar()->currentMessage(); }
    CTorvikView& activeView() { return *app->documents().activeDocument()->views().front(); }

    // Opens a file and sends it to the board as "Download current editor
    // file" does.
    CTorvikDoc* openAndDownload(const QString& name, const QByteArray& text) {
        const QString path = writeProgram(name, text);
        EXPECT_TRUE(app->openDocumentFile(path));
        EXPECT_TRUE(run(res::cmd::DownloadCurrent));
        return app->documents().activeDocument();
    }

    // "number | source | board" per row of the differences pane.
    QStringList paneRows() {
        QStringList rows;
        QTreeWidget* table = frame().boardSourceLinks()->differencesPane()->table();
        for (int i = 0; i < table->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = table->topLevelItem(i);
            rows << item->text(0) + " | " + item->text(1) + " | " + item->text(2);
        }
        return rows;
    }

    void activatePaneRow(int row) {
        QTreeWidget* table = frame().boardSourceLinks()->differencesPane()->table();
        emit table->itemActivated(table->topLevelItem(row), 0);
    }

    std::unique_ptr<CTorvikApp> app;
    QTemporaryDir files;
};

TEST_F(BoardVerifyTest, TheSameProgramMatchesAndItsListingShowsInTheTerminal) {
    openAndDownload("program.bas", "' counts\n10 PRINT \"Hi\"\n20 FOR I = 1 TO 3\n30 NEXT I\n");
    ASSERT_EQ(board.program().size(), 3u);
    tty().terminal()->clearTerminal();

    EXPECT_TRUE(run(res::cmd::VerifyBoardProgram));
    EXPECT_EQ(status(), "Board program matches program.bas (3 lines)");
    EXPECT_EQ(frame().boardSourceLinks()->differencesPane(), nullptr);
    EXPECT_TRUE(prompts.asked.empty());
    // The board's answer stays in the terminal, as if the user typed LIST.
    EXPECT_EQ(tty().terminal()->contents(),
              "LIST\n10 PRINT \"Hi\"\n20 FOR I = 1 TO 3\n30 NEXT I\n>");
}

TEST_F(BoardVerifyTest, ChangedMissingAndExtraLinesAreListedAndLeadToTheSource) {
    openAndDownload("board.bas", "10 PRINT 1\n20 PRINT 2\n30 PRINT 3\n");
    const auto onBoard = board.program();
    ASSERT_TRUE(app->openDocumentFile(writeProgram("edited.bas",
                                                   "10 print 1\n20 PRINT 22\n"
                                                   "' new line\n40 END\n")));
    EXPECT_TRUE(run(res::cmd::VerifyBoardProgram));
    EXPECT_EQ(status(), "Board program differs from edited.bas in 3 lines");
    EXPECT_EQ(paneRows(), QStringList({"20 | 20 PRINT 22 | 20 PRINT 2",
                                       "30 | (missing) | 30 PRINT 3", "40 | 40 END | (missing)"}));
    EXPECT_EQ(board.program(), onBoard);
    EXPECT_FALSE(app->documents().activeDocument()->isModified());

    // A row of a line the source has leads there; a line only the board has
    // is said to be missing.
    activatePaneRow(2);
    EXPECT_EQ(activeView().caretNumber(), 4);
    EXPECT_EQ(activeView().caretColumn(), 0);
    activatePaneRow(1);
    EXPECT_EQ(status(), "Line 30 is not in edited.bas");
    EXPECT_EQ(prompts.beeps.size(), 1u);
    EXPECT_EQ(activeView().caretNumber(), 4);
}

TEST_F(BoardVerifyTest, ABoardThatNeverAnswersIsReportedAndNothingChanges) {
    ASSERT_TRUE(app->openDocumentFile(writeProgram("program.bas", "10 END\n")));
    board.set_faults({.no_echo = true});
    EXPECT_TRUE(run(res::cmd::VerifyBoardProgram));
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].caption, "Verify board program");
    EXPECT_TRUE(
        prompts.asked[0].text.startsWith("The board did not answer LIST within 2 seconds."));
    EXPECT_EQ(frame().boardSourceLinks()->differencesPane(), nullptr);
    EXPECT_TRUE(board.program().empty());
    EXPECT_FALSE(app->documents().activeDocument()->isModified());
}

// RUN stops at an error; a double-click on the error's line in the terminal
// shows that line of the downloaded file, also while another is active.
TEST_F(BoardVerifyTest, DoubleClickOnABoardErrorShowsItsLineInTheDownloadedFile) {
    CTorvikDoc* downloaded =
        openAndDownload("program.bas", "' demo\n10 PRINT 1\n\n30 FOO\n40 END\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.program().size() == 3; }, 5000));
    ASSERT_TRUE(app->openDocumentFile(writeProgram("other.bas", "10 REM\n")));
    for (const char c : {'R', 'U', 'N', '\r'})
        SarnSendChar(c);
    CTtyEdit& terminal = *tty().terminal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminal.contents().contains("IN LINE 30"); }, 5000));

    QTextBlock block = terminal.document()->lastBlock();
    while (block.isValid() && !block.text().contains("IN LINE 30"))
        block = block.previous();
    ASSERT_TRUE(block.isValid());
    const QRect line = terminal.cursorRect(QTextCursor(block));
    QTest::mouseDClick(terminal.viewport(), Qt::LeftButton, {}, line.center() + QPoint(4, 0));
    EXPECT_EQ(app->documents().activeDocument(), downloaded);
    EXPECT_EQ(activeView().caretNumber(), 4);
    EXPECT_EQ(QApplication::focusWidget(), &activeView());
    EXPECT_TRUE(prompts.beeps.empty());
}

}  // namespace
}  // namespace board_test
