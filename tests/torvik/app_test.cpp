// app_test.cpp - start-up (settings written and kept, the command line),
// Default Settings answered Yes, and the splash taking the first key.
#include "command_router.h"
#include "edit_profile.h"
#include "main_frame.h"
#include "menu_bar.h"
#include "pictures.h"
#include "profile.h"
#include "recent_file_list.h"
#include "resource_ids.h"
#include "shell_fixture.h"
#include "splash_wnd.h"
#include "torvik_app.h"
#include "tty_docking_bar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Keys in QSettings form use '/', while the profile calls below name the same section as
// "Editor\\Default Files"; both must reach the same stored values.
const QString kEditor = QStringLiteral("Editor/Default Files/");

}  // namespace

TEST_F(ShellTest, FirstStartWritesEditorDefaultsAndRecordsTheCurrentFolder) {
    CTorvikApp app;
    ASSERT_TRUE(app.initInstance({QStringLiteral("torvik"), QStringLiteral("--no-splash")}));
    EXPECT_EQ(CSplashWnd::current(), nullptr);
    EXPECT_EQ(storedValue(QStringLiteral("Settings/directory")).toString(),
              QDir::toNativeSeparators(QDir::currentPath()));
    // Values are compared through toString, so the int 1 matches "1". An empty QString means that
    // the key must exist with an empty value, which the isValid check enforces.
    const QList<std::pair<QString, QVariant>> expected = {
        {QStringLiteral("Chroma"), 1},
        {QStringLiteral("Keywords"), QStringLiteral("bas.kwd")},
        {QStringLiteral("Extra word chars"), QStringLiteral("#")},
        {QStringLiteral("Comment Start 1"), QStringLiteral("rem")},
        {QStringLiteral("Comment End 1"), QString()},
        {QStringLiteral("Comment Start 2"), QStringLiteral("'")},
        {QStringLiteral("Comment End 2"), QString()},
        {QStringLiteral("Case"), 0},
        {QStringLiteral("Tab size"), 4},
    };
    for (const auto& [name, value] : expected) {
        const QVariant stored = storedValue(kEditor + name);
        EXPECT_TRUE(stored.isValid()) << name.toStdString();
        EXPECT_EQ(stored.toString(), value.toString()) << name.toStdString();
    }
    // The editor engine reads the same values through its profile calls.
    SECEditProfile& engine = SECEditAppProfile();
    EXPECT_EQ(engine.GetProfileInt("Editor\\Default Files", "Tab size", 0), 4);
    EXPECT_EQ(engine.GetProfileString("Editor\\Default Files", "Comment Start 1", ""), "rem");
    engine.WriteProfileBinary("PageSetup", "Blob", {0, 1, 255});
    std::vector<uint8_t> blob;
    EXPECT_TRUE(engine.GetProfileBinary("PageSetup", "Blob", blob));
    EXPECT_EQ(blob, std::vector<uint8_t>({0, 1, 255}));
    // GetProfileBinary returns false for a value stored as a string, even though the key exists.
    EXPECT_FALSE(engine.GetProfileBinary("Editor\\Default Files", "Keywords", blob))
        << "a string is not a byte block";

    CMainFrame* frame = app.mainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->grippersOn());
    // After a first start, the editor tabs command is checked and the menu bar shows the
    // no-document menu.
    EXPECT_EQ(frame->router().query(res::cmd::ViewEditorTabs).checked, true);
    EXPECT_EQ(frame->menus().currentMenuId(), res::kMenuNoDocument);
}

// The user's values are written before the start. Tab size and Keywords are among the language
// defaults and are reset to 4 and bas.kwd, while Font name is not among them and survives.
TEST_F(ShellTest, StartRewritesTheLanguageValuesAndKeepsTheUsersOwn) {
    profile::writeInt(QStringLiteral("Editor\\Default Files"), QStringLiteral("Tab size"), 8);
    profile::writeString(QStringLiteral("Editor\\Default Files"), QStringLiteral("Keywords"),
                         QStringLiteral("my.kwd"));
    profile::writeString(QStringLiteral("Editor\\Default Files"), QStringLiteral("Font name"),
                         QStringLiteral("Fixedsys"));
    profile::writeString(QStringLiteral("Settings"), QStringLiteral("directory"),
                         QStringLiteral("/no/such/folder"));
    CTorvikApp app;
    ASSERT_TRUE(app.initInstance({QStringLiteral("torvik"), QStringLiteral("--no-splash")}));
    EXPECT_EQ(storedValue(kEditor + "Tab size").toInt(), 4);
    EXPECT_EQ(storedValue(kEditor + "Keywords").toString(), "bas.kwd");
    EXPECT_EQ(storedValue(kEditor + "Font name").toString(), "Fixedsys");
    EXPECT_EQ(storedValue(QStringLiteral("Settings/directory")).toString(), "/no/such/folder")
        << "a recorded folder is kept, existing or not";
}

// A command-line file that cannot be opened makes initInstance fail, and the last prompt names the
// file.
TEST_F(ShellTest, CommandLineFileThatCannotBeOpenedEndsTheStart) {
    CTorvikApp app;
    const QString missing = configDir_.filePath(QStringLiteral("missing.bas"));
    EXPECT_FALSE(
        app.initInstance({QStringLiteral("torvik"), QStringLiteral("--no-splash"), missing}));
    ASSERT_FALSE(prompts_.asked.empty());
    EXPECT_TRUE(prompts_.asked.back().text.contains(QStringLiteral("missing.bas")));
}

TEST_F(ShellTest, CommandLineOptions) {
    struct Case {
        QStringList arguments;
        bool showSplash;
        QString file;
    };
    // The first non-option argument is the file, kept whole even with a space in it; the splash
    // shows unless --no-splash is given.
    const Case cases[] = {
        {{"torvik"}, true, ""},
        {{"torvik", "--no-splash"}, false, ""},
        {{"torvik", "prog.bas"}, true, "prog.bas"},
        {{"torvik", "--no-splash", "a b.bas"}, false, "a b.bas"},
    };
    for (const Case& c : cases) {
        const CTorvikApp::CommandLine line = CTorvikApp::parseCommandLine(c.arguments);
        EXPECT_EQ(line.showSplash, c.showSplash) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.file, c.file) << c.arguments.join(' ').toStdString();
    }
}

// The application name and version are process-wide, so they are saved here and restored at the
// end of the test.
TEST_F(ShellTest, HelpAndVersionAreAnsweredInsteadOfStarting) {
    const QString name = QCoreApplication::applicationName();
    const QString version = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationName(QStringLiteral("Torvik"));
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8"));
    const auto answer = [](const QStringList& arguments) {
        return CTorvikApp::parseCommandLine(arguments).answer;
    };
    // The answer is the name, a space, the version and a newline; -v answers even when a file
    // follows.
    EXPECT_EQ(answer({"torvik", "--version"}), "Torvik 9.8\n");
    EXPECT_EQ(answer({"torvik", "-v", "x.bas"}), "Torvik 9.8\n");
    for (const QStringList& help : {QStringList{"torvik", "--help"}, {"torvik", "-h"}}) {
        const QString text = answer(help);
        EXPECT_TRUE(text.contains("--no-splash") && text.contains("--version") &&
                    text.contains("[file]"))
            << text.toStdString();
    }
    // A plain file argument gives no answer, so the start goes on.
    EXPECT_EQ(answer({"torvik", "x.bas"}), QString());
    // After "--" a name is a file, even one that looks like an option.
    const CTorvikApp::CommandLine file =
        CTorvikApp::parseCommandLine({"torvik", "--", "--version"});
    EXPECT_EQ(file.answer, QString());
    EXPECT_EQ(file.file, "--version");
    QCoreApplication::setApplicationName(name);
    QCoreApplication::setApplicationVersion(version);
}

// The first start takes the working folder when it holds the keyword file,
// else the installed data when that does (a start from the desktop menu).
TEST_F(ShellTest, FirstProgramDirectoryIsWhereTheKeywordFileIs) {
    struct Case {
        bool workingHasKeywords;
        bool installedHasKeywords;
        bool installedChosen;
    };
    // The working folder wins whenever it holds bas.kwd; the installed folder is chosen only when
    // the working folder lacks the file and the installed one has it.
    const Case cases[] = {
        {true, true, false},
        {true, false, false},
        {false, true, true},
        {false, false, false},  // nothing anywhere: the working folder, as ever
    };
    for (const Case& c : cases) {
        QTemporaryDir working;
        QTemporaryDir installed;
        ASSERT_TRUE(working.isValid() && installed.isValid());
        for (auto [dir, has] : {std::pair{&working, c.workingHasKeywords},
                                std::pair{&installed, c.installedHasKeywords}}) {
            QFile keywords(dir->filePath(QStringLiteral("bas.kwd")));
            // The file is created empty only when has is true; otherwise the short-circuit skips
            // the open and nothing is made.
            ASSERT_TRUE(!has || keywords.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(CTorvikApp::firstProgramDirectory(working.path(), installed.path()),
                  c.installedChosen ? installed.path() : working.path())
            << c.workingHasKeywords << c.installedHasKeywords;
    }
}

TEST_F(ShellTest, CommandLinePrinting) {
    using Target = CommandLinePrint::Target;
    struct Case {
        QStringList arguments;
        Target target;
        QString destination;
    };
    // Each print option takes its destination from the next argument, and the file still comes
    // last.
    const Case cases[] = {
        {{"torvik", "a.bas"}, Target::None, ""},
        {{"torvik", "--print", "a.bas"}, Target::DefaultPrinter, ""},
        {{"torvik", "--print-to", "Office", "a.bas"}, Target::NamedPrinter, "Office"},
        {{"torvik", "--print-to-pdf", "out.pdf", "a.bas"}, Target::PdfFile, "out.pdf"},
    };
    for (const Case& c : cases) {
        const CTorvikApp::CommandLine line = CTorvikApp::parseCommandLine(c.arguments);
        EXPECT_EQ(line.print.target, c.target) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.print.destination, c.destination) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.file, "a.bas");
    }

    // A file printed into a PDF: the program ends at once, with 0, and no
    // window; a missing file ends it with 1 and prints nothing.
    const QString source = configDir_.filePath(QStringLiteral("prog.bas"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("10 PRINT \"hello\"\r\n20 GOTO 10\r\n");
    file.close();
    const QString pdf = configDir_.filePath(QStringLiteral("out.pdf"));
    {
        CTorvikApp app;
        EXPECT_FALSE(app.initInstance({"torvik", "--print-to-pdf", pdf, source}));
        EXPECT_EQ(app.exitCode(), 0);
        EXPECT_EQ(app.mainFrame(), nullptr);
    }
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    const QString missing = configDir_.filePath(QStringLiteral("missing.bas"));
    const QString none = configDir_.filePath(QStringLiteral("none.pdf"));
    CTorvikApp app;
    // With a missing source file, the exit code is 1 and no PDF file comes into being.
    EXPECT_FALSE(app.initInstance({"torvik", "--print-to-pdf", none, missing}));
    EXPECT_EQ(app.exitCode(), 1);
    EXPECT_FALSE(QFileInfo::exists(none));
}

TEST_F(ShellTest, DefaultSettingsAnsweredYesEmptiesTheStoreAndEndsTheProgram) {
    {
        CTorvikApp app;
        ASSERT_TRUE(app.initInstance({QStringLiteral("torvik"), QStringLiteral("--no-splash")}));
        // The recent file and the TTY text colour put values into the store, so the final check
        // shows that Default Settings removed them too.
        app.recentFiles().add(QStringLiteral("/tmp/x.bas"));
        CMainFrame* frame = app.mainFrame();
        frame->ttyBar()->setTextColor(0x123456);
        // The queued Yes answers the confirmation prompt that Default Settings raises.
        prompts_.answers = {QMessageBox::Yes};
        // A zero-time single shot runs the command only once exec has started the loop, since the
        // command is what ends that loop.
        QTimer::singleShot(0, frame,
                           [frame] { frame->router().execute(res::cmd::DefaultSettings); });
        // Should the command not end the program, the guard ends the loop with 1 after 30 s, so
        // the test fails instead of hanging.
        QTimer guard;  // ends the loop should the program not end
        guard.callOnTimeout([] { QCoreApplication::exit(1); });
        guard.start(30000);
        EXPECT_EQ(QApplication::exec(), 0) << "the program's event loop ends";
        EXPECT_FALSE(frame->isVisible());
    }  // the frame and its TTY bar are destroyed here, as at the program's end
    // The store is checked after the frame is gone, so values written while it is destroyed would
    // also show here.
    EXPECT_TRUE(profile::open()->allKeys().isEmpty())
        << profile::open()->allKeys().join(' ').toStdString();
}

TEST_F(ShellTest, SplashTakesTheFirstKeyAndThenGoes) {
    CTorvikApp app;
    QLineEdit edit;
    edit.show();
    edit.setFocus();
    CSplashWnd::EnableSplash(true);
    CSplashWnd::ShowSplash(&edit);
    ASSERT_NE(CSplashWnd::current(), nullptr);
    // Both images are converted to RGB32 so that a difference in pixel format alone does not fail
    // the comparison.
    EXPECT_EQ(CSplashWnd::current()->size(), QSize(516, 310));
    const auto rgb = [](const QImage& image) {
        return image.convertToFormat(QImage::Format_RGB32);
    };
    EXPECT_EQ(rgb(CSplashWnd::current()->grab().toImage()), rgb(res::splashPicture().toImage()))
        << "the splash shows its picture";
    // The A key only removes the splash. settle lets the removal take effect, and the next key
    // reaches the edit as "b" because no Shift is held.
    QTest::keyClick(&edit, Qt::Key_A);
    settle();
    EXPECT_EQ(CSplashWnd::current(), nullptr);
    EXPECT_TRUE(edit.text().isEmpty()) << "the key that removed the splash went nowhere";
    QTest::keyClick(&edit, Qt::Key_B);
    EXPECT_EQ(edit.text(), "b");

    CSplashWnd::ShowSplash(&edit);  // again, and a click removes it too
    ASSERT_NE(CSplashWnd::current(), nullptr);
    QTest::mouseClick(&edit, Qt::LeftButton);
    EXPECT_EQ(CSplashWnd::current(), nullptr);

    // Once the splash is disabled, ShowSplash creates nothing.
    CSplashWnd::EnableSplash(false);
    CSplashWnd::ShowSplash(&edit);
    EXPECT_EQ(CSplashWnd::current(), nullptr) << "no splash when disabled";
}

TEST_F(ShellTest, RecentFileListKeepsSixNewestFirstAndReplacesThePlaceholder) {
    RecentFileList list;
    for (int i = 1; i <= 8; ++i)
        list.add(QStringLiteral("/p/%1.bas").arg(i));
    // After 1 to 8 are added, six remain: 8, 7, 6, 5, 4, 3. Adding 5 again moves it to the top,
    // giving 5, 8, 7, 6, 4, 3.
    list.add(QStringLiteral("/p/5.bas"));  // opened again: back to the top
    const QStringList expected = {"/p/5.bas", "/p/8.bas", "/p/7.bas",
                                  "/p/6.bas", "/p/4.bas", "/p/3.bas"};
    EXPECT_EQ(list.entries(), expected);
    // The list goes through save and load and comes back with the same order.
    list.save();
    RecentFileList reloaded;
    reloaded.load();
    EXPECT_EQ(reloaded.entries(), expected);

    QMenu menu;
    QAction* placeholder = menu.addAction(QStringLiteral("Recent File"));
    placeholder->setStatusTip(QStringLiteral("Open this document"));
    menu.addAction(QStringLiteral("E&xit"));
    QStringList opened;
    reloaded.attach(&menu, placeholder, [&](const QString& path) { opened.append(path); });
    emit menu.aboutToShow();
    emit menu.aboutToShow();  // entries are rebuilt, not added twice
    // The menu holds six entries, the hidden placeholder and Exit, which makes 8. The entries come
    // before the placeholder, numbered "&1" onward, and carry its status tip.
    ASSERT_EQ(menu.actions().size(), 8);
    EXPECT_FALSE(placeholder->isVisible());
    EXPECT_EQ(menu.actions()[0]->text(), "&1 /p/5.bas");
    EXPECT_EQ(menu.actions()[0]->statusTip(), "Open this document");
    // The second entry is /p/8.bas, so triggering it passes that path to the callback.
    menu.actions()[1]->trigger();
    EXPECT_EQ(opened, QStringList({"/p/8.bas"}));
}
