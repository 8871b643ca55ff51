// program_download_test.cpp - sending BASIC programs to the simulated board:
// which bytes go out, the echo and prompt waits, time-outs, stopping, and
// the download of the active editor document.
#include "program_download.h"
#include "command_router.h"
#include "document_manager.h"
#include "downloadable_document.h"
#include "main_frame.h"
#include "resource_ids.h"
#include "torvik_app.h"
#include "torvik_doc.h"
#include "tty_fixture.h"

#include <sarn.h>
#include <sys/stat.h>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

namespace board_test {
namespace {

// Each test writes its BASIC files into its own temporary folder and stores the pacing settings
// before it calls the TTY bar's download, so nothing carries over between tests.
class ProgramDownloadTest : public TtyFixture {
  protected:
    QString writeProgram(const QByteArray& text, const QString& name = "program.bas") {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    // A waitForPrompt of 0 turns the prompt wait off, which is why no "> " reaches the terminal in
    // the no-delay test. A value of 1 makes each line wait for the board's prompt.
    static void storePacing(int charDelay, int lineDelay, int waitForPrompt) {
        settings::kCharDelay.write(charDelay);
        settings::kLineDelay.write(lineDelay);
        settings::kWaitForPrompt.write(waitForPrompt);
    }

    // For count 3 this yields "10 PRINT 1\n20 PRINT 2\n30 PRINT 3\n": one numbered line per step,
    // ten apart, each with a line feed.
    static QByteArray numberedLines(int count) {
        QByteArray text;
        for (int i = 1; i <= count; ++i)
            text += QByteArray::number(i * 10) + " PRINT " + QByteArray::number(i) + "\n";
        return text;
    }

    QTemporaryDir files;
};

TEST_F(ProgramDownloadTest, SendsOnlyNumberedLinesWithoutLeadingBlanks) {
    TtyDockingBar& tty = openFrame();
    const QString path = writeProgram(
        "  10 PRINT \"A\"\r\n"
        "\t20\tX = 1  \n"
        "REM not a program line\n"
        "\n"
        "   \n"
        "30 END");  // the last line has no line end
    EXPECT_EQ(tty.download(path), 1);
    EXPECT_TRUE(prompts.asked.empty());
    ASSERT_TRUE(boardReceived("30 END"));
    // Leading blanks and tabs are stripped, trailing blanks are kept, and both "\r\n" and "\n"
    // become a single "\r". The REM, empty and blank lines go out as bare "\r" each, which gives
    // the three "\r" before "30 END", and the unterminated last line gets none.
    EXPECT_EQ(board.received(), "10 PRINT \"A\"\r20\tX = 1  \r\r\r\r30 END");
    const std::map<int, std::string> expected{{10, "10 PRINT \"A\""}, {20, "20\tX = 1  "}};
    // "30 END" is not stored because no carriage return followed it, so the board never took the
    // line.
    EXPECT_EQ(board.program(), expected);
    // The echo, "\r\n" per acknowledged line and "> " per prompt; the last
    // line's echo arrives after the download.
    ASSERT_TRUE(waitForTerminal("30 END"));
    EXPECT_EQ(terminalText(), "10 PRINT \"A\"\n> 20\tX = 1  \n> \n> \n> \n> 30 END");
}

TEST_F(ProgramDownloadTest, EveryByteOfTheFileIsSentUntilItsEnd) {
    TtyDockingBar& tty = openFrame();
    storePacing(0, 0, 1);
    // The explicit length of 13 covers "10 A", the two high bytes, "B\n" and "20 C\n". The test
    // checks that neither the 0xFF nor the 0x1A byte ends the file or is dropped.
    const QString path =
        writeProgram(QByteArray("10 A\xff\x1a"
                                "B\n20 C\n",
                                13));
    EXPECT_EQ(tty.download(path), 1);
    // The expected bytes differ from the file only where each "\n" became "\r".
    ASSERT_TRUE(boardReceived("20 C\r"));
    EXPECT_EQ(board.received(), std::string("10 A\xff\x1a"
                                            "B\r20 C\r",
                                            13));
}

// An empty file counts as a successful download (1), with nothing sent and no message shown.
TEST_F(ProgramDownloadTest, EmptyFileSendsNothing) {
    TtyDockingBar& tty = openFrame();
    EXPECT_EQ(tty.download(writeProgram("")), 1);
    EXPECT_EQ(board.received(), "");
    EXPECT_TRUE(prompts.asked.empty());
}

// A missing file, a folder and a named pipe (whose open would wait for a
// writer forever) are each reported without sending anything.
TEST_F(ProgramDownloadTest, AFileThatCannotBeOpenedIsReported) {
    TtyDockingBar& tty = openFrame();
    const QString pipe = files.filePath("pipe.bas");
    // The FIFO has no writer, so opening it blocking would never return; the download must report
    // it like the missing file and the folder.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString& path : {files.filePath("missing.bas"), files.path(), pipe}) {
        // Both prompt lists are cleared for each path, so every path must produce exactly one
        // message and one Stop beep of its own.
        prompts.asked.clear();
        prompts.beeps.clear();
        EXPECT_EQ(tty.download(path), 0);
        ASSERT_EQ(prompts.asked.size(), 1u) << path.toStdString();
        EXPECT_EQ(prompts.asked[0].text, "Cannot open \"" + path + "\"");
        EXPECT_EQ(prompts.asked[0].caption, "Error - file open");
        EXPECT_EQ(prompts.asked[0].icon, QMessageBox::Critical);
        EXPECT_EQ(prompts.beeps, std::vector<UserPrompts::Beep>{UserPrompts::Beep::Stop});
    }
    EXPECT_EQ(board.received(), "");
}

TEST_F(ProgramDownloadTest, WithoutAPathTheUserChoosesTheFile) {
    TtyDockingBar& tty = openFrame();
    storePacing(0, 0, 1);
    // Without a path the download asks for a file through the prompts. Until fileToOpen is set
    // that request counts as cancelled and the download returns 0.
    EXPECT_EQ(tty.download(), 0);  // the dialog was cancelled
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_EQ(prompts.fileRequests[0].defaultSuffix, "BAS");
    EXPECT_EQ(board.received(), "");

    prompts.fileToOpen = writeProgram("10 REM chosen\n");
    EXPECT_EQ(tty.download(), 1);
    EXPECT_EQ(board.received(), "10 REM chosen\r");
}

TEST_F(ProgramDownloadTest, AnUnacknowledgedLineAsksAndNoStops) {
    TtyDockingBar& tty = openFrame();
    // With no_echo the first line is never acknowledged, so its wait times out and the user is
    // asked whether to continue.
    board.set_faults({.no_echo = true});
    prompts.answers = {QMessageBox::No};
    EXPECT_EQ(tty.download(writeProgram("10 A\n20 B\n")), 0);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, "Cannot load file\nContinue?\n\n(Try increasing the delays)");
    EXPECT_EQ(prompts.asked[0].caption, "Error : communications");
    EXPECT_EQ(prompts.asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(prompts.beeps, std::vector<UserPrompts::Beep>{UserPrompts::Beep::Exclamation});
    EXPECT_EQ(board.received(), "10 A\r");  // the rest stays unsent
    EXPECT_EQ(SarnConnectStatus(), 1);
}

TEST_F(ProgramDownloadTest, AnUnacknowledgedLineAsksAndYesGoesOn) {
    TtyDockingBar& tty = openFrame();
    board.set_faults({.no_echo = true});
    // Both lines fail to be acknowledged, so two Yes answers are needed; each one lets the next
    // line go out, and the download still returns 1.
    prompts.answers = {QMessageBox::Yes, QMessageBox::Yes};
    EXPECT_EQ(tty.download(writeProgram("10 A\n20 B\n")), 1);
    EXPECT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(board.received(), "10 A\r20 B\r");
    EXPECT_EQ(terminalText(), "");  // nothing appended for unacknowledged lines
}

TEST_F(ProgramDownloadTest, WithoutDelaysEveryAcknowledgementIsSeen) {
    // Regression: the terminal's display used to take the echoed line feed
    // before the line's wait saw it, failing lines the board had taken.
    TtyDockingBar& tty = openFrame();
    // With all delays and the prompt wait at 0, 300 lines come back as fast as the board echoes
    // them. Every line feed must still reach the line's own wait, or lines the board stored would
    // be reported as failed.
    storePacing(0, 0, 0);
    constexpr int kLines = 300;
    EXPECT_EQ(tty.download(writeProgram(numberedLines(kLines))), 1);
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(board.program().size(), std::size_t(kLines));
    ASSERT_TRUE(waitForTerminal(QStringLiteral("%1 PRINT %2").arg(kLines * 10).arg(kLines)));
    EXPECT_FALSE(terminalText().contains("> "));  // no prompt wait, no "> "
}

TEST_F(ProgramDownloadTest, EscapeStopsTheDownloadAndKeepsTheConnection) {
    TtyDockingBar& tty = openFrame();
    // At 10 ms per line, 400 lines take at least 4 seconds, so the Escape fired after 100 ms
    // always lands in the middle of the download.
    storePacing(1, 10, 1);
    constexpr int kLines = 400;
    QTimer::singleShot(100, tty.terminal(),
                       [&] { QTest::keyClick(tty.terminal(), Qt::Key_Escape); });
    EXPECT_EQ(tty.download(writeProgram(numberedLines(kLines))), 0);
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_LT(board.program().size(), std::size_t(kLines));
    // Escape only stops the download. It is never forwarded to the board, and the port stays open
    // for ordinary typing afterwards.
    EXPECT_EQ(board.received().find('\x1b'), std::string::npos);
    EXPECT_EQ(SarnConnectStatus(), 1);
    board.clear_received();
    QTest::keyClicks(tty.terminal(), "run");
    EXPECT_TRUE(boardReceived("run"));
}

TEST_F(ProgramDownloadTest, ReportsProgressLineByLine) {
    TtyDockingBar& tty = openFrame();
    storePacing(0, 0, 1);
    QStringList shown;
    QObject::connect(&tty, &TtyDockingBar::downloadProgress,
                     [&](const QString& message) { shown << message; });
    // The REM line and the unterminated "20 B" both count, which gives "of 3". After the last line
    // an empty message follows.
    EXPECT_EQ(tty.download(writeProgram("10 A\nREM\n20 B")), 1);
    const QStringList expected{"Downloading line 1 of 3", "Downloading line 2 of 3",
                               "Downloading line 3 of 3", ""};
    EXPECT_EQ(shown, expected);
}

TEST(ProgramDownloadLines, CountsLineEndsAndAnUnterminatedLastLine) {
    // Each line end closes one line, and leftover text after the last end adds one more line.
    // Traced: "10 A\r\n" gives 1, the bare "\n" gives 2 and the unterminated "20 B" gives 3. For
    // "10 A\n" the trailing end adds nothing, so the count is 1.
    EXPECT_EQ(ProgramDownload::countLines(""), 0);
    EXPECT_EQ(ProgramDownload::countLines("10 A"), 1);
    EXPECT_EQ(ProgramDownload::countLines("10 A\n"), 1);
    EXPECT_EQ(ProgramDownload::countLines("10 A\r\n\n20 B"), 3);
}

// A document as the editor offers it, recording what the download did.
class FakeDocument : public DownloadableDocument {
  public:
    // This is left unset for a document that was never saved, and the download then asks for a
    // name.
    QString storedPath;
    bool modified = false;
    // When this is false, both save and saveAs fail before touching the disk.
    bool writesSucceed = true;
    QByteArray text;
    // Each save or saveAs is recorded in call order, so a test can check exactly which ones the
    // download made.
    QStringList calls;

    QString path() const override { return storedPath; }
    bool isModified() const override { return modified; }
    QString title() const override { return QStringLiteral("untitled1"); }
    bool save() override {
        calls << "save";
        return write(storedPath);
    }
    // The new path is taken only after a successful write, so a failed saveAs leaves the document
    // where it was.
    bool saveAs(const QString& newPath) override {
        calls << "saveAs " + newPath;
        if (!write(newPath))
            return false;
        storedPath = newPath;
        return true;
    }

  private:
    // The modified flag is cleared only after the file is opened and written, which mirrors what a
    // real save leaves behind.
    bool write(const QString& target) {
        if (!writesSucceed)
            return false;
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(text);
        modified = false;
        return true;
    }
};

TEST_F(ProgramDownloadTest, ModifiedDocumentIsSavedFirstWhenTheUserAgrees) {
    struct Case {
        QMessageBox::StandardButton answer;
        QStringList calls;
        std::string sent;
    };
    // On Yes the buffer text "10 NEW" is saved over the file and then sent from it. On No nothing
    // is saved and the old file content is sent.
    const Case cases[] = {
        {QMessageBox::Yes, {"save"}, "10 NEW\r"},
        {QMessageBox::No, {}, "10 OLD\r"},  // the file as stored on disk
    };
    TtyDockingBar& tty = openFrame();
    storePacing(0, 0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Every case builds a fresh document and clears what the board received and what was
        // asked, so each case is checked alone.
        board.clear_received();
        prompts.asked.clear();
        FakeDocument document;
        document.storedPath = writeProgram("10 OLD\n");
        document.modified = true;
        document.text = "10 NEW\n";
        prompts.answers = {c.answer};
        EXPECT_EQ(tty.downloadDocument(document), 1);
        ASSERT_EQ(prompts.asked.size(), 1u);
        EXPECT_EQ(prompts.asked[0].text, "File \"" + document.storedPath +
                                             "\" is modified.\n\nSave file before downloading ?");
        EXPECT_EQ(prompts.asked[0].caption, "Torvik");
        EXPECT_EQ(document.calls, c.calls);
        EXPECT_EQ(board.received(), c.sent);
    }
}

TEST_F(ProgramDownloadTest, FailedSaveSendsNothing) {
    TtyDockingBar& tty = openFrame();
    FakeDocument document;
    document.storedPath = writeProgram("10 OLD\n");
    document.modified = true;
    document.writesSucceed = false;
    prompts.answers = {QMessageBox::Yes};
    // The user agreed to save, but the save failed, so the download stops with 0 instead of
    // sending the stale file.
    EXPECT_EQ(tty.downloadDocument(document), 0);
    EXPECT_EQ(board.received(), "");
}

TEST_F(ProgramDownloadTest, NeverSavedDocumentIsSavedUnderAChosenName) {
    TtyDockingBar& tty = openFrame();
    storePacing(0, 0, 1);
    FakeDocument document;
    document.modified = true;
    document.text = "10 FRESH\n";

    // A modified document without a path needs a name first. The save dialog proposes the
    // document's title, and cancelling it ends the download with 0.
    EXPECT_EQ(tty.downloadDocument(document), 0);  // save dialog cancelled
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_EQ(prompts.fileRequests[0].proposedName, "untitled1");
    EXPECT_EQ(board.received(), "");

    prompts.fileToSave = files.filePath("fresh.bas");
    EXPECT_EQ(tty.downloadDocument(document), 1);
    EXPECT_EQ(document.calls, QStringList{"saveAs " + prompts.fileToSave});
    EXPECT_EQ(board.received(), "10 FRESH\r");

    FakeDocument unsavedButUnchanged;
    // A document that has no path and is not modified is neither saved nor sent.
    EXPECT_EQ(tty.downloadDocument(unsavedButUnchanged), 0);
    EXPECT_TRUE(unsavedButUnchanged.calls.isEmpty());
}

// "Download current editor file" in the running program: the active
// window's document, changed only through its buffer, is saved on Yes and
// then sent from its file.
TEST_F(ProgramDownloadTest, CurrentEditorFileSavesTheActiveDocumentFirst) {
    storePacing(0, 0, 1);
    const QString path = writeProgram("10 OLD\r\n");
    CTorvikApp app;
    ASSERT_TRUE(app.initInstance({QStringLiteral("torvik"), QStringLiteral("--no-splash")}));
    ASSERT_TRUE(app.openDocumentFile(path));
    CTorvikDoc* document = app.documents().activeDocument();
    ASSERT_NE(document, nullptr);
    SECEditBuffer& buffer = document->buffer();
    ASSERT_EQ(buffer.DeleteChars({buffer.GetLine(1), 3}, 3, 1), 0);
    ASSERT_EQ(buffer.InsertString({buffer.GetLine(1), 3}, "NEW", 1, 1), 0);

    prompts.asked.clear();
    prompts.answers = {QMessageBox::Yes};
    ASSERT_TRUE(app.mainFrame()->router().execute(res::cmd::DownloadCurrent));
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text,
              "File \"" + path + "\" is modified.\n\nSave file before downloading ?");
    ASSERT_TRUE(boardReceived("10 NEW\r"));
    EXPECT_EQ(board.received(), "10 NEW\r");
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved file keeps its "\r\n" line end, while the board received only "\r".
    EXPECT_EQ(saved.readAll(), "10 NEW\r\n");
    EXPECT_FALSE(document->isModified());
}

}  // namespace
}  // namespace board_test
