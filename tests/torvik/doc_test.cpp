// doc_test.cpp - BASIC documents in the running program: two windows on one
// document, the position pane, the editor configuration, the save questions
// of Close and of the program's end (Default Settings included), the Cut and
// Copy rule, and files that cannot be opened.
#include "child_frame.h"
#include "command_router.h"
#include "document_manager.h"
#include "frame_status_bar.h"
#include "main_frame.h"
#include "menu_bar.h"
#include "profile.h"
#include "recent_file_list.h"
#include "resource_ids.h"
#include "shell_fixture.h"
#include "torvik_app.h"
#include "torvik_doc.h"
#include "torvik_view.h"
#include "window_list_menu.h"

#include <QApplication>
#include <QClipboard>
#include <cstring>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPrinter>
#include <QSettings>
#include <QTimer>

#include <sys/stat.h>

using namespace res::cmd;

namespace {

// Fixture running the whole application through initInstance, without a splash screen. Tests drive
// it through the frame's command router and answer its questions through prompts_.
class DocTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The position pane keeps one last position for the whole program. It is reset before the
        // application starts so that an earlier test's position cannot keep the pane from
        // updating.
        CTorvikView::resetPositionPane();
        app = std::make_unique<CTorvikApp>();
        ASSERT_TRUE(app->initInstance({QStringLiteral("torvik"), QStringLiteral("--no-splash")}));
        frame = app->mainFrame();
        prompts_.asked.clear();  // the TTY bar's failed connect
    }

    void TearDown() override {
        // The application, with its frame and documents, is destroyed before the base fixture's
        // teardown runs.
        app.reset();
        ShellTest::TearDown();
    }

    DocumentManager& documents() { return app->documents(); }
    CommandRouter& router() { return frame->router(); }

    // Writes bytes into the test's temporary directory and returns the full path. A failed open is
    // only a non-fatal expectation, and the path is still returned.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // A file that cannot be read yields a marker text, so it never compares equal to expected
    // contents, including empty contents.
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    // Types text into the buffer as the engine's editing commands do,
    // without touching the document's own flag, and tells the views.
    static void typeInto(CTorvikDoc& document, const char* text) {
        SECEditBuffer& buffer = document.buffer();
        ASSERT_EQ(buffer.InsertText({buffer.GetLine(1), 0}, text, int(std::strlen(text)), 1), 0);
        document.notifyViews(nullptr, 0, 1);
    }

    void activate(CTorvikView* view) {
        // Activating the sub-window makes this view the active one that the router and the status
        // bar follow.
        frame->mdiArea()->setActiveSubWindow(CChildFrame::of(view));
    }

    QString paneText() {
        // The pane text is refreshed only by updateStatusBar, so it is called before reading the
        // pane.
        frame->updateStatusBar();
        return frame->frameStatusBar()->pane(res::kPanePosition)->text();
    }

    // Lets closed windows go, and with their last view their documents.
    static void finishClosing() {
        // Deleted windows are only freed when their DeferredDelete events are delivered, which
        // ordinary event processing does not do. Those events are delivered first, and settle()
        // then handles whatever the deletions post.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
    }

    QTemporaryDir files;
    std::unique_ptr<CTorvikApp> app;
    CMainFrame* frame = nullptr;
};

// FileNew numbers untitled documents in order. WindowNew adds a second view on the same buffer,
// and the window titles get ":1" and ":2". Once one of those windows closes, the other drops its
// suffix.
TEST_F(DocTest, NewDocumentsAreNumberedAndNewWindowSharesTheDocument) {
    ASSERT_TRUE(router().execute(FileNew));
    ASSERT_TRUE(router().execute(FileNew));
    settle();
    ASSERT_EQ(documents().documents().size(), 2u);
    CTorvikDoc* first = documents().documents()[0];
    CTorvikDoc* second = documents().documents()[1];
    EXPECT_EQ(first->title(), "untitled1");
    EXPECT_EQ(second->title(), "untitled2");
    EXPECT_EQ(frame->menus().currentMenuId(), res::kMenuDocument);

    activate(first->views().front());
    ASSERT_TRUE(router().execute(WindowNew));
    ASSERT_EQ(first->views().size(), 2u);
    CTorvikView* one = first->views()[0];
    CTorvikView* two = first->views()[1];
    EXPECT_EQ(one->GetEditBuffer(), two->GetEditBuffer());
    EXPECT_EQ(CChildFrame::of(one)->windowTitle(), "untitled1:1");
    EXPECT_EQ(CChildFrame::of(two)->windowTitle(), "untitled1:2");

    typeInto(*first, "10 PRINT 1\r\n");
    EXPECT_TRUE(first->isModified()) << "one modified state for both windows";

    // Closing one of two windows asks nothing; the document stays.
    CChildFrame::of(two)->close();
    finishClosing();
    EXPECT_TRUE(prompts_.asked.empty());
    ASSERT_EQ(first->views().size(), 1u);
    EXPECT_EQ(CChildFrame::of(one)->windowTitle(), "untitled1");
}

// The items after the "&Window" menu's fixed ones, "*" before the checked.
QString windowItems(CMainFrame& frame) {
    QMenu* menu = frame.menus().findMenu(res::kMenuDocument, QStringLiteral("&Window"));
    QStringList items;
    for (QAction* action : menu->actions().mid(4))
        items << (action->isSeparator() ? QStringLiteral("-")
                                        : (action->isChecked() ? "*" : "") + action->text());
    return items.join(QStringLiteral(", "));
}

QAction* windowItem(CMainFrame& frame, const QString& text) {
    QMenu* menu = frame.menus().findMenu(res::kMenuDocument, QStringLiteral("&Window"));
    // Matches the text exactly, including the "&" mnemonic, and returns nullptr when no item
    // matches.
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

TEST_F(DocTest, WindowMenuListsTheWindowsAndActivatesTheOneChosen) {
    CTorvikDoc* sample = documents().openDocumentFile(writeFile("sample.bas", "10 END\r\n"));
    ASSERT_NE(sample, nullptr);
    CTorvikDoc* untitled = documents().newDocument();
    activate(sample->views().front());
    ASSERT_TRUE(router().execute(WindowNew));
    settle();
    // Items are numbered in window order: sample's first window, then untitled1, then sample's
    // second window, which is checked because it is active.
    EXPECT_EQ(windowItems(*frame), "-, &1 sample.bas:1, &2 untitled1, *&3 sample.bas:2");

    windowItem(*frame, "&2 untitled1")->trigger();
    settle();
    EXPECT_EQ(frame->activeView(), untitled->views().front());
    EXPECT_EQ(windowItems(*frame), "-, &1 sample.bas:1, *&2 untitled1, &3 sample.bas:2");

    // Save As acts on the active document, untitled1, which the menu item just activated. The "&"
    // in "R&D.bas" appears doubled in the menu so that it shows literally and not as a mnemonic.
    prompts_.fileToSave = files.filePath(QStringLiteral("R&D.bas"));
    ASSERT_TRUE(router().execute(FileSaveAs));
    CChildFrame::of(sample->views().front())->close();
    finishClosing();
    EXPECT_EQ(windowItems(*frame), "-, *&1 R&&D.bas, &2 sample.bas");
}

// With 11 windows, only nine are numbered. The ninth slot holds the active window, untitled11,
// followed by "More Windows...".
TEST_F(DocTest, WindowsBeyondNineArePickedFromAList) {
    for (int i = 0; i < 11; ++i)
        documents().newDocument();
    settle();
    EXPECT_EQ(windowItems(*frame),
              "-, &1 untitled1, &2 untitled2, &3 untitled3, &4 untitled4, &5 untitled5, "
              "&6 untitled6, &7 untitled7, &8 untitled8, *&9 untitled11, &More Windows...");
    QStringList offered;
    // The chooser receives all 11 titles and the active window's 0-based index, 10. Returning 9
    // picks untitled10, which then takes the ninth slot.
    frame->windowList()->setChooser([&](QWidget*, const QStringList& titles, int current) {
        offered = titles;
        EXPECT_EQ(current, 10);
        return 9;
    });
    windowItem(*frame, "&More Windows...")->trigger();
    settle();
    EXPECT_EQ(offered.size(), 11);
    EXPECT_EQ(frame->activeView(), documents().documents()[9]->views().front());
    EXPECT_EQ(windowItems(*frame).section(QStringLiteral(", "), 9, 9), "*&9 untitled10");
}

TEST_F(DocTest, PositionPaneFollowsTheActiveView) {
    EXPECT_EQ(paneText(), "") << "no document: the pane is blank";
    QByteArray lines;
    for (int i = 1; i <= 10001; ++i)
        lines += "10 REM\r\n";
    CTorvikDoc* document = documents().openDocumentFile(writeFile("long.bas", lines));
    ASSERT_NE(document, nullptr);
    CTorvikView* one = document->views().front();
    CTorvikView* two = documents().newWindow(*document)->view();

    struct Case {
        int line, column;
        const char* text;
    };
    const Case cases[] = {
        {1, 0, "Line 1 Col 1"},
        {9999, 4, "Line 9999 Col 5"},
        {10000, 0, "Ln 10000 Col 1"},
    };
    for (const Case& c : cases) {
        one->GoTo(c.line, c.column);
        activate(one);
        EXPECT_EQ(paneText(), c.text);
    }
    two->GoTo(7, 2);
    activate(two);
    EXPECT_EQ(paneText(), "Line 7 Col 3");
    activate(one);
    EXPECT_EQ(paneText(), "Ln 10000 Col 1");
}

TEST_F(DocTest, SamePositionInAnotherDocumentKeepsThePaneText) {
    CTorvikDoc* first = documents().newDocument();
    CTorvikDoc* second = documents().newDocument();
    typeInto(*first, "10 PRINT\r\n20 END\r\n");
    typeInto(*second, "10 GOTO 10\r\n20 END\r\n");
    first->views().front()->GoTo(2, 3);
    second->views().front()->GoTo(2, 3);
    activate(first->views().front());
    EXPECT_EQ(paneText(), "Line 2 Col 4");
    activate(second->views().front());
    // When the new position equals the last one shown, the query returns no text, and the pane
    // keeps its text even though the document changed.
    const CmdUI same = router().query(res::kPanePosition);
    EXPECT_TRUE(same.enabled);
    EXPECT_FALSE(same.text.has_value()) << "one last position for the whole program";
    EXPECT_EQ(paneText(), "Line 2 Col 4");
}

TEST_F(DocTest, OverwritePaneFollowsTheActiveViewsInsertMode) {
    CTorvikDoc* first = documents().newDocument();
    CTorvikDoc* second = documents().newDocument();
    auto overwritePane = [this] {
        frame->updateStatusBar();
        return frame->frameStatusBar()->pane(res::kPaneOverwrite)->text();
    };
    activate(first->views().front());
    EXPECT_EQ(overwritePane(), "");
    // The pane's own id is the command that toggles overwrite mode. Each document keeps its own
    // mode, so the pane text follows the active view.
    ASSERT_TRUE(router().execute(res::kPaneOverwrite));  // the Insert key's command
    EXPECT_EQ(overwritePane(), "OVR");
    activate(second->views().front());
    EXPECT_EQ(overwritePane(), "") << "insert mode belongs to each document";
    activate(first->views().front());
    EXPECT_EQ(overwritePane(), "OVR");
    ASSERT_TRUE(router().execute(res::kPaneOverwrite));
    EXPECT_EQ(overwritePane(), "");
}

// A new document holds one empty line without a line end: what is typed
// into it is saved as shown, nothing more.
TEST_F(DocTest, ANewDocumentIsSavedAsTyped) {
    struct Case {
        const char* typed;
        QByteArray saved;
    };
    // Each typed "\r" splits a line, and saving writes CRLF after every line, including the last.
    // "10 END\r" therefore leaves a second, empty line that is saved as well.
    const Case cases[] = {
        {"10 END", "10 END\r\n"},
        {"10 PRINT\r20 END", "10 PRINT\r\n20 END\r\n"},
        {"10 END\r", "10 END\r\n\r\n"},  // the caret's empty line below is a line
        {"\r", "\r\n"},
    };
    for (const Case& c : cases) {
        CTorvikDoc* document = documents().newDocument();
        CTorvikView* view = document->views().front();
        // Characters go through OnChar one at a time, as keystrokes. The unsigned char cast keeps
        // bytes above 127 from becoming negative.
        for (const char* typed = c.typed; *typed; ++typed)
            view->OnChar(static_cast<unsigned char>(*typed));
        // Each case overwrites the same file before reading it back.
        const QString path = files.filePath(QStringLiteral("typed.bas"));
        ASSERT_TRUE(document->onSaveDocument(path)) << c.typed;
        EXPECT_EQ(readFile(path), c.saved) << c.typed;
    }
}

// bas.kwd is looked up in the directory stored under Settings/directory, not in the working
// directory, which is moved elsewhere to prove it. ZORK=1 makes ZORK a keyword of color 1, and
// "1=1,2,3" gives 0x030201, with the first value in the lowest byte.
TEST_F(DocTest, KeywordFileIsFoundInTheProgramDirectory) {
    QTemporaryDir programDir;
    QTemporaryDir elsewhere;
    QFile keywords(programDir.filePath(QStringLiteral("bas.kwd")));
    ASSERT_TRUE(keywords.open(QIODevice::WriteOnly));
    keywords.write("[Keywords]\nZORK=1\n[Colors]\n1=1,2,3\n");
    keywords.close();
    profile::writeString(QStringLiteral("Settings"), QStringLiteral("directory"),
                         programDir.path());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));

    CTorvikDoc* document = documents().openDocumentFile(writeFile("k.bas", "10 ZORK\r\n"));
    const QString after = QDir::currentPath();
    // The working directory is restored before any assertion can end the test early.
    QDir::setCurrent(before);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(after, elsewhere.path()) << "the working directory is restored";
    SECEditBuffer& buffer = document->buffer();
    EXPECT_EQ(buffer.profileSection, "Editor\\Default Files");
    const char* cursor = "ZORK";
    int start = 0, end = 0;
    EXPECT_EQ(buffer.FindKeyword(&cursor, &start, &end), 1);
    EXPECT_EQ(buffer.foundKeywordColor, 0x030201u);
    EXPECT_EQ(buffer.GetTabSize(), 4) << "the editor values of the program's section";
}

// All three comment starters have empty end strings, so each comment runs to the end of its line.
TEST_F(DocTest, ExtraCommentDelimitersRunToTheEndOfTheLine) {
    CTorvikDoc* document = documents().newDocument();
    const auto& pairs = document->buffer().commentPairs;
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0], std::make_pair(std::string("REM"), std::string()));
    EXPECT_EQ(pairs[1], std::make_pair(std::string(";"), std::string()));
    EXPECT_EQ(pairs[2], std::make_pair(std::string("//"), std::string()));
}

TEST_F(DocTest, CloseAsksOnlyAboutModifiedDocuments) {
    struct Case {
        const char* name;
        bool modify;
        std::deque<QMessageBox::StandardButton> answers;
        bool staysOpen;
        QByteArray onDisk;
    };
    // Only a modified document is asked about. No closes without saving, Cancel keeps the document
    // open, and Yes writes the inserted line ahead of the old one.
    const Case cases[] = {
        {"unchanged", false, {}, false, "10 OLD\r\n"},
        {"changed, No", true, {QMessageBox::No}, false, "10 OLD\r\n"},
        {"changed, Cancel", true, {QMessageBox::Cancel}, true, "10 OLD\r\n"},
        {"changed, Yes", true, {QMessageBox::Yes}, false, "20 NEW\r\n10 OLD\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a file named after it, so the contents left on disk by earlier cases do
        // not mix.
        const QString path = writeFile(QStringLiteral("%1.bas").arg(c.name), "10 OLD\r\n");
        CTorvikDoc* document = documents().openDocumentFile(path);
        ASSERT_NE(document, nullptr);
        if (c.modify)
            typeInto(*document, "20 NEW\r\n");
        prompts_.asked.clear();
        prompts_.answers = c.answers;
        ASSERT_TRUE(router().execute(FileClose));
        finishClosing();
        EXPECT_EQ(prompts_.asked.size(), c.answers.size());
        if (!prompts_.asked.empty()) {
            EXPECT_EQ(prompts_.asked[0].text, "Save changes to " + path + "?");
        }
        const auto open = documents().documents();
        EXPECT_EQ(std::find(open.begin(), open.end(), document) != open.end(), c.staysOpen);
        EXPECT_EQ(readFile(path), c.onDisk);
        if (c.staysOpen) {
            // The kept document is marked unmodified first, so closing it asks nothing and the
            // later question counts stay exact.
            document->buffer().SetModified(0);
            CChildFrame::of(document->views().front())->close();
            finishClosing();
        }
    }
    // Every case's window is gone at the end.
    EXPECT_EQ(frame->documentWindowCount(), 0);
}

TEST_F(DocTest, FailedSaveKeepsTheDocumentOpenAndModifiedAndSaveAsAdoptsTheName) {
    CTorvikDoc* document = documents().newDocument();
    typeInto(*document, "10 END\r\n");
    // Yes leads to a save dialog pointed into a folder that does not exist. The save fails, and Ok
    // answers the error message. The document stays open, still modified, with no path.
    prompts_.answers = {QMessageBox::Yes, QMessageBox::Ok};
    prompts_.fileToSave = files.filePath(QStringLiteral("no-such-folder/x.bas"));
    ASSERT_TRUE(router().execute(FileClose));
    finishClosing();
    ASSERT_EQ(prompts_.asked.size(), 2u);
    EXPECT_TRUE(prompts_.asked[1].text.contains(QStringLiteral("Cannot save this file")))
        << prompts_.asked[1].text.toStdString();
    EXPECT_EQ(documents().documents().size(), 1u);
    EXPECT_TRUE(document->isModified());
    EXPECT_TRUE(document->pathName().isEmpty());

    prompts_.fileToSave = files.filePath(QStringLiteral("kept.bas"));
    ASSERT_TRUE(router().execute(FileSaveAs));
    EXPECT_EQ(prompts_.fileRequests.back().filter,
              "Basic source code (*.bas);;All files (*)");
    EXPECT_EQ(prompts_.fileRequests.back().proposedName, "untitled1");
    // Only the start of the file is checked: a new document's own empty line may follow the typed
    // line.
    EXPECT_TRUE(readFile(prompts_.fileToSave).startsWith("10 END\r\n"));
    EXPECT_FALSE(document->isModified());
    EXPECT_EQ(document->title(), "kept.bas");
    frame->updateStatusBar();
    EXPECT_EQ(frame->windowTitle(), "Torvik - kept.bas");
    EXPECT_EQ(app->recentFiles().entries().value(0), prompts_.fileToSave);
}

// Every modified document is asked about before any closes. No for the first and Cancel for the
// second keeps all three open. The unchanged third is never asked, so two No answers close
// everything.
TEST_F(DocTest, ExitAsksAboutEveryDocumentBeforeClosingAny) {
    CTorvikDoc* first = documents().newDocument();
    CTorvikDoc* second = documents().newDocument();
    documents().newDocument();  // unchanged: nothing to ask
    typeInto(*first, "10 A\r\n");
    typeInto(*second, "10 B\r\n");

    prompts_.answers = {QMessageBox::No, QMessageBox::Cancel};
    EXPECT_FALSE(frame->close());
    finishClosing();
    EXPECT_EQ(prompts_.asked.size(), 2u);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(documents().documents().size(), 3u) << "one Cancel keeps every document open";
    EXPECT_EQ(frame->documentWindowCount(), 3);

    prompts_.asked.clear();
    prompts_.answers = {QMessageBox::No, QMessageBox::No};
    EXPECT_TRUE(frame->close());
    finishClosing();
    EXPECT_EQ(prompts_.asked.size(), 2u);
    EXPECT_TRUE(documents().documents().empty());
}

TEST_F(DocTest, CutAndCopyFollowTheSelectionOnly) {
    // The clipboard holds text, so the enabled state cannot come from the clipboard. Cut and Copy
    // follow the selection alone.
    QApplication::clipboard()->setText(QStringLiteral("on the clipboard"));
    CTorvikDoc* document = documents().newDocument();
    typeInto(*document, "10 PRINT\r\n");
    CTorvikView* view = document->views().front();
    EXPECT_FALSE(router().query(EditCut).enabled);
    EXPECT_FALSE(router().query(EditCopy).enabled);
    view->SelectFound({document->buffer().GetLine(1), 3}, 5);
    EXPECT_TRUE(router().query(EditCut).enabled);
    EXPECT_TRUE(router().query(EditCopy).enabled);
    document->buffer().SetReadOnly(1);
    EXPECT_TRUE(router().query(EditCut).enabled) << "a read-only document does not disable them";
    for (int printing : {FilePrint, FilePrintDirect, FilePrintPreview, PageSetup})
        EXPECT_TRUE(router().query(printing).enabled) << printing;
}

TEST_F(DocTest, PrintingThatCannotStartIsReported) {
    CTorvikDoc* document = documents().newDocument();
    typeInto(*document, "10 PRINT\r\n");
    QPrinter& printer = document->views().front()->printing().Printer();
    // PDF output into a folder that does not exist makes direct printing fail with exactly one
    // message. A valid path then prints with no message and writes a file that is not empty.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(files.filePath(QStringLiteral("no/such/folder/out.pdf")));
    ASSERT_TRUE(router().execute(FilePrintDirect));
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_TRUE(prompts_.asked.back().text.startsWith("The document could not be printed on "));
    printer.setOutputFileName(files.filePath(QStringLiteral("out.pdf")));
    ASSERT_TRUE(router().execute(FilePrintDirect));
    EXPECT_EQ(prompts_.asked.size(), 1u);
    EXPECT_GT(QFileInfo(files.filePath(QStringLiteral("out.pdf"))).size(), 0);
}

TEST_F(DocTest, FilesThatCannotBeOpenedGiveAMessageAndNoWindow) {
    struct Case {
        const char* name;
        QString path;
        const char* message;
    };
    QByteArray nulls("10 PRINT\r\n");
    // Index 3 is the "P" of "PRINT", so the file holds a NUL byte inside its first line.
    nulls[3] = '\0';
    const QString fifo = files.filePath(QStringLiteral("pipe.bas"));
    // mkfifo creates a named pipe with the ".bas" name, so it is reached through the same open
    // path as the other cases.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const Case cases[] = {
        {"missing", files.filePath(QStringLiteral("missing.bas")), "Cannot open this file"},
        {"directory", files.path(), "Cannot open this file"},
        // caught: the program waited forever for a writer to the pipe
        {"named pipe", fifo, "Cannot open this file: it is a named pipe, not a regular file."},
        {"NUL bytes", writeFile(QStringLiteral("nul.bas"), nulls),
         "Nulls encounterd in file.  Use another editor to edit this file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts_.asked.clear();
        // Each case shows one warning that contains its message, and it leaves no document and no
        // window.
        EXPECT_FALSE(app->openDocumentFile(c.path));
        ASSERT_EQ(prompts_.asked.size(), 1u);
        EXPECT_TRUE(prompts_.asked[0].text.contains(QString::fromLatin1(c.message)))
            << prompts_.asked[0].text.toStdString();
        EXPECT_EQ(prompts_.asked[0].icon, QMessageBox::Warning);
        EXPECT_TRUE(documents().documents().empty());
        EXPECT_EQ(frame->documentWindowCount(), 0);
    }
}

// The engine reports over-wide lines once per 32 KB block it reads; the
// user is told once per file.
TEST_F(DocTest, OverWideLinesAreReportedOnceAndTheFileOpens) {
    // Four lines of 20007 characters each exceed the 16384 limit and span several 32 KB blocks,
    // yet only one message is shown. The wrapping splits them into more than four lines.
    QByteArray text;
    for (int i = 0; i < 4; ++i)
        text += "10 REM " + QByteArray(20000, 'x') + "\r\n";
    CTorvikDoc* document = documents().openDocumentFile(writeFile("wide.bas", text));
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].text,
              "This file contains lines longer than the 16384 character maximum.\r\n"
              "The lines will be wrapped.");
    EXPECT_GT(document->buffer().lineCount, 4);
}

TEST_F(DocTest, OpenCommandAndDroppedFilesOpenEachFileOnce) {
    const QString path = writeFile(QStringLiteral("twice.bas"), "10 END\r\n");
    prompts_.fileToOpen = path;
    ASSERT_TRUE(router().execute(FileOpen));
    // The open dialog is asked once, with the .bas filter and "bas" as the default suffix. The
    // opened file goes first in the recent files.
    ASSERT_EQ(prompts_.fileRequests.size(), 1u);
    EXPECT_EQ(prompts_.fileRequests[0].filter, "Basic source code (*.bas);;All files (*)");
    EXPECT_EQ(prompts_.fileRequests[0].defaultSuffix, "bas");
    CTorvikDoc* document = documents().activeDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->title(), "twice.bas");
    EXPECT_EQ(app->recentFiles().entries().value(0), path);

    documents().newDocument();
    // Opening a file that is already open activates its document instead of adding another one.
    ASSERT_TRUE(router().execute(FileOpen));
    EXPECT_EQ(documents().documents().size(), 2u) << "an open file is not read twice";
    EXPECT_EQ(documents().activeDocument(), document);

    // Dropped on the frame, or on an editor window, which leaves files to
    // the frame.
    const auto dropFiles = [](QWidget* target, const QStringList& paths) {
        QMimeData dropped;
        QList<QUrl> urls;
        for (const QString& dropPath : paths)
            urls.append(QUrl::fromLocalFile(dropPath));
        dropped.setUrls(urls);
        dropped.setText(paths.join(QLatin1Char('\n')));  // as file managers offer them
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &dropped, Qt::LeftButton,
                              Qt::NoModifier);
        // The drag-enter event is sent before the drop so that the target accepts it. A dropped
        // file that is already open is not opened twice, so only dropped.bas is added.
        QCoreApplication::sendEvent(target, &enter);  // chooses the drop's target
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
    };
    dropFiles(frame, {writeFile(QStringLiteral("dropped.bas"), "10 END\r\n"), path});
    ASSERT_EQ(documents().documents().size(), 3u);
    EXPECT_EQ(documents().documents()[2]->title(), "dropped.bas");
    // A drop on an editor's viewport opens the file as well, and the dropped text is not inserted
    // into that document.
    dropFiles(document->views().front()->viewport(),
              {writeFile(QStringLiteral("onview.bas"), "10 END\r\n")});
    ASSERT_EQ(documents().documents().size(), 4u);
    EXPECT_EQ(documents().documents()[3]->title(), "onview.bas");
    EXPECT_FALSE(document->isModified()) << "the file's name was not typed into the view";
}

// The file is opened before the frame is first shown; its tab fills the
// document area all the same, and commands reach it.
TEST_F(ShellTest, CommandLineFileOpensInAFullTabThatTakesCommands) {
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("start.bas"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("10 END\r\n");
    file.close();
    CTorvikApp app;
    // The file is given on the command line. Its window opens maximized, and FileSave is enabled
    // for it.
    ASSERT_TRUE(app.initInstance({QStringLiteral("torvik"), QStringLiteral("--no-splash"), path}));
    settle();
    QMdiSubWindow* window = app.mainFrame()->activeDocumentWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "start.bas");
    EXPECT_TRUE(window->isMaximized());
    EXPECT_TRUE(app.mainFrame()->router().query(FileSave).enabled);
}

// Default Settings ends the program even when a document refuses to close,
// asks about it once, and stores nothing afterwards.
TEST_F(DocTest, DefaultSettingsWithARefusingDocumentEndsTheProgramAndStoresNothing) {
    CTorvikDoc* document = documents().newDocument();
    typeInto(*document, "10 KEEP\r\n");
    // The first Yes answers the program's first question, and Cancel refuses to save the modified
    // document. The program must still end with exit code 0.
    prompts_.answers = {QMessageBox::Yes, QMessageBox::Cancel};
    // The command is queued so that it runs inside the event loop that exec() starts below.
    QTimer::singleShot(0, frame, [this] { router().execute(DefaultSettings); });
    QTimer guard;  // ends the loop should the program not end
    // If the program does not end within 30 seconds, exit(1) stops the loop, which fails the
    // exit-code check.
    guard.callOnTimeout([] { QCoreApplication::exit(1); });
    guard.start(30000);
    EXPECT_EQ(QApplication::exec(), 0) << "the program's event loop ends";
    ASSERT_EQ(prompts_.asked.size(), 2u) << "the document is asked once";
    EXPECT_TRUE(prompts_.asked[1].text.startsWith(QStringLiteral("Save changes")));
    app.reset();  // the program's end: frame, bars and documents go
    // After the program ends, nothing at all is left in the profile.
    EXPECT_TRUE(profile::open()->allKeys().isEmpty())
        << profile::open()->allKeys().join(' ').toStdString();
}

}  // namespace
