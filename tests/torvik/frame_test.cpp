// frame_test.cpp - the main frame: its two menus, the update rules, the
// checks that follow bars and switches, closing and the stored layout.
#include "command_router.h"
#include "control_bar.h"
#include "customize_sheet.h"
#include "docking_wnd.h"
#include "frame_status_bar.h"
#include "main_frame.h"
#include "menu_bar.h"
#include "profile.h"
#include "resource_ids.h"
#include "shell_fixture.h"
#include "toolbar_manager.h"
#include "tty_docking_bar.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTextEdit>

using namespace res::cmd;

namespace {

// The expected menu dump with no document open, one line per top-level menu: its title, a colon,
// then its items in order, "-" between groups, a tab before any shortcut, and a submenu's items in
// brackets after its title.
const char kNoDocumentMenu[] =
    "&File: &New\tCtrl+N, &Open...\tCtrl+O, -, P&rint Setup..., -, Recent File, -, E&xit\n"
    "&View: &Toolbar, &Status Bar, Editor tabs, Toolbar grippers, -, TTY\n"
    "Operations: Download BASIC file, -, Bootstrap Orla, Bootstrap Tessel\n"
    "&Setup: &Toolbar, TT&Y[ &Font, &Background color, &Connection, -, &Log to file..., "
    "&Stop logging, Log what is sent, Time stamps in log ], "
    "&Environment[ &Program &Directory, -, &Default Settings ]\n"
    "&Help: Torvik Help, Torvik HTML Help, &About Torvik...";

// The expected dump while a document window is open: it adds Close, Save and the print items to
// File, an Edit menu, a Window menu ending with the open window "&1 untitled", and two more
// Operations items.
const char kDocumentMenu[] =
    "&File: &New\tCtrl+N, &Open...\tCtrl+O, &Close, &Save\tCtrl+S, Save &As..., -, "
    "&Print...\tCtrl+P, Print Pre&view, Page Set&up, P&rint Setup..., -, Recent File, -, E&xit\n"
    "&Edit: &Undo\tCtrl+Z, &Redo\tCtrl+Y, -, Cu&t\tCtrl+X, &Copy\tCtrl+C, &Paste\tCtrl+V, -, "
    "&Find...\tCtrl+F, Find Next\tF3, Replace...\tCtrl+H, Select A&ll\tCtrl+A\n"
    "&View: &Toolbar, &Status Bar, Editor tabs, Toolbar grippers, -, TTY\n"
    "Operations: Download BASIC file, Download current editor file, Verify board program, -, "
    "Bootstrap Orla, Bootstrap Tessel\n"
    "&Setup: &Toolbar, TT&Y[ &Font, &Background color, &Connection, -, &Log to file..., "
    "&Stop logging, Log what is sent, Time stamps in log ], "
    "&Environment[ &Program &Directory, -, &Default Settings ]\n"
    "&Window: &New Window, &Cascade, &Tile, &Arrange Icons, -, &1 untitled\n"
    "&Help: Torvik Help, Torvik HTML Help, &About Torvik...";

// Collects the menu of each menu-bar action in bar order, so the dump is compared in the order the
// user sees.
QList<QMenu*> shownMenus(CMainFrame& frame) {
    QList<QMenu*> menus;
    for (QAction* action : frame.menuBar()->actions())
        menus.append(action->menu());
    return menus;
}

// A document window whose document refuses to close (its user cancelled
// the save question).
class StubbornView : public QTextEdit {
  public:
    // While true, every close is rejected. The close test clears it so the frame's second close
    // can succeed.
    bool refuse = true;

  protected:
    // Rejecting the event leaves the window open, so a frame close that must close its windows
    // first is stopped.
    void closeEvent(QCloseEvent* event) override { event->setAccepted(!refuse); }
};

}  // namespace

// The document menu appears with the first document window and stays while any remains. The
// no-document menu and the plain title come back only after the last one closes, which is why one
// window is closed at a time.
TEST_F(ShellTest, MenuBarShowsDocumentMenuExactlyWhileADocumentIsOpen) {
    auto frame = createFrame();
    EXPECT_EQ(dumpMenus(shownMenus(*frame)).toStdString(), kNoDocumentMenu);

    EXPECT_EQ(frame->windowTitle(), "Torvik");
    QMdiSubWindow* first = openDocumentWindow(*frame);
    EXPECT_EQ(frame->windowTitle(), "Torvik - untitled");
    EXPECT_EQ(frame->menus().currentMenuId(), res::kMenuDocument);
    EXPECT_EQ(dumpMenus(shownMenus(*frame)).toStdString(), kDocumentMenu);

    QMdiSubWindow* second = openDocumentWindow(*frame);
    first->close();
    settle();
    EXPECT_EQ(frame->menus().currentMenuId(), res::kMenuDocument) << "one document still open";
    second->close();
    settle();
    EXPECT_EQ(frame->menus().currentMenuId(), res::kMenuNoDocument);
    EXPECT_EQ(dumpMenus(shownMenus(*frame)).toStdString(), kNoDocumentMenu);
    EXPECT_EQ(frame->windowTitle(), "Torvik");
}

TEST_F(ShellTest, StatusPromptsAndToolbarButtonsComeFromTheStringTable) {
    auto frame = createFrame();
    CommandRouter& router = frame->router();
    EXPECT_EQ(router.action(FileNew)->statusTip(), "Create a new document");
    EXPECT_EQ(router.action(EditFindNext)->statusTip(),
              "Finds the next occurence of the search text");
    EXPECT_EQ(router.action(ProgramDirectory)->statusTip(), "Set the Pellam directory");
    EXPECT_EQ(router.action(ClearBookmarks)->toolTip(), "Clear All Bookmarks");
    // Each command's full shortcut list is compared, so the order matters as well as the keys: the
    // first listed key is the one QAction treats as primary.
    const QList<std::pair<int, QList<QKeySequence>>> accelerators = {
        {EditCopy, {QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")}},
        {EditPaste, {QKeySequence("Ctrl+V"), QKeySequence("Shift+Ins")}},
        {EditCut, {QKeySequence("Ctrl+X"), QKeySequence("Shift+Del")}},
        {EditUndo, {QKeySequence("Ctrl+Z"), QKeySequence("Alt+Backspace")}},
        {NextPane, {QKeySequence("F6")}},
        {PrevPane, {QKeySequence("Shift+F6")}},
    };
    for (const auto& [command, keys] : accelerators)
        EXPECT_EQ(router.action(command)->shortcuts(), keys) << "command " << command;

    SECToolBarManager& manager = frame->toolBarManager();
    ASSERT_NE(manager.toolBar(res::kFileToolBar), nullptr);
    ASSERT_NE(manager.toolBar(res::kHelpToolBar), nullptr);
    EXPECT_EQ(manager.toolBar(res::kFileToolBar)->windowTitle(), "File");
    // The button lists are compared in order, matching the toolbar left to right.
    EXPECT_EQ(manager.toolBar(res::kFileToolBar)->buttons(),
              QList<int>({FileNew, FileOpen, FileSave, EditCut, EditCopy, EditPaste, FilePrint,
                          AppAbout}));
    EXPECT_EQ(manager.toolBar(res::kHelpToolBar)->windowTitle(), "Help");
    EXPECT_EQ(manager.toolBar(res::kHelpToolBar)->buttons(),
              QList<int>({EditUndo, EditRedo, EditFind, EditFindNext, ToggleBookmark, NextBookmark,
                          PrevBookmark, ClearBookmarks}));

    // Under the mouse a command shows its prompt, one without a prompt an
    // empty pane (caught: "Ready" came back); moving off shows "Ready".
    FrameStatusBar* status = frame->frameStatusBar();
    EXPECT_EQ(status->messagePaneText(), "Ready");
    router.action(FileNew)->showStatusText(frame.get());
    EXPECT_EQ(status->messagePaneText(), "Create a new document");
    // A command with no prompt must clear the pane rather than show "Ready". trimmed() lets a
    // blank prompt pass as empty.
    for (int command : {SetupToolbar, ToggleBookmark}) {
        router.action(command)->showStatusText(frame.get());
        EXPECT_EQ(status->messagePaneText().trimmed(), "") << "command " << command;
    }
    // An empty QStatusTipEvent is what Qt sends when the pointer leaves an item with a tip, so it
    // must bring "Ready" back.
    QStatusTipEvent off{QString()};
    QApplication::sendEvent(frame.get(), &off);
    EXPECT_EQ(status->messagePaneText(), "Ready");
}

// With no FakePort made before createFrame, the frame's connect attempt fails, and the fixture's
// prompts must record the report.
TEST_F(ShellTest, UpdateRulesWithoutConnection) {
    auto frame = createFrame();
    ASSERT_FALSE(prompts_.asked.empty()) << "the failed connect is reported";
    openDocumentWindow(*frame);
    CommandRouter& router = frame->router();
    struct Case {
        int id;
        bool enabled;
    };
    const Case cases[] = {
        {DownloadFile, false},    {DownloadCurrent, false}, {BootstrapOrla, false},
        {BootstrapTessel, false}, {SetupToolbar, true},     {TtyConnection, true},
        {ProgramDirectory, true}, {DefaultSettings, true},  {ViewTty, true},
        {ViewEditorTabs, true},   {ViewGrippers, true},     {FileMruFirst, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(router.query(c.id).enabled, c.enabled) << "command " << c.id;
    // execute goes through the same rule as query, so a greyed command does nothing and returns
    // false.
    EXPECT_FALSE(router.execute(BootstrapOrla)) << "a greyed command cannot be invoked";
    // updateAll pushes the query results onto the QActions themselves, so the menu item and button
    // grey out too.
    router.updateAll();
    EXPECT_FALSE(router.action(BootstrapTessel)->isEnabled());
}

// The FakePort must exist before createFrame, since the frame connects while it is built.
TEST_F(ShellTest, DownloadItemsFollowTheConnection) {
    FakePort port;
    ASSERT_TRUE(port.ok());
    auto frame = createFrame();
    ASSERT_TRUE(frame->ttyBar()->connected());
    CommandRouter& router = frame->router();
    EXPECT_TRUE(router.query(DownloadFile).enabled);
    // Download current editor file needs both a connection and a document window, so it stays
    // greyed until one opens.
    EXPECT_FALSE(router.query(DownloadCurrent).enabled) << "no document window";
    openDocumentWindow(*frame);
    EXPECT_TRUE(router.query(DownloadFile).enabled);
    EXPECT_TRUE(router.query(DownloadCurrent).enabled);
    EXPECT_FALSE(router.query(BootstrapOrla).enabled) << "greyed also while connected";
}

// The check tracks the bar's real visibility, including a close from the bar's own close box, and
// each execute toggles it.
TEST_F(ShellTest, TtyCheckFollowsTheBar) {
    auto frame = createFrame();
    CommandRouter& router = frame->router();
    EXPECT_EQ(router.query(ViewTty).checked, true);
    frame->ttyBar()->close();  // its own close box
    EXPECT_EQ(router.query(ViewTty).checked, false);
    router.execute(ViewTty);
    EXPECT_FALSE(frame->ttyBar()->isHidden());
    EXPECT_EQ(router.query(ViewTty).checked, true);
    router.execute(ViewTty);
    EXPECT_TRUE(frame->ttyBar()->isHidden());
}

// Turning the tabs off is not kept: a new frame starts in tabbed mode again even after the first
// closed normally.
TEST_F(ShellTest, EditorTabsAreOnAtEveryStart) {
    {
        auto frame = createFrame();
        EXPECT_EQ(frame->router().query(ViewEditorTabs).checked, true);
        EXPECT_TRUE(frame->tabbedMode());
        frame->router().execute(ViewEditorTabs);
        EXPECT_EQ(frame->router().query(ViewEditorTabs).checked, false);
        EXPECT_FALSE(frame->tabbedMode());
        frame->close();
    }
    auto again = createFrame();
    EXPECT_EQ(again->router().query(ViewEditorTabs).checked, true);
    EXPECT_TRUE(again->tabbedMode());
}

// The value is written before createFrame because the frame reads it while it is built. Each
// toolbar's movability follows the grippers switch, and close writes the current value back.
TEST_F(ShellTest, GrippersComeFromTheStoreAndGoBackAtClose) {
    profile::writeInt(QStringLiteral("Settings"), QStringLiteral("gripper"), 0);
    auto frame = createFrame();
    EXPECT_FALSE(frame->grippersOn());
    EXPECT_EQ(frame->router().query(ViewGrippers).checked, false);
    for (SECCustomToolBar* toolBar : frame->toolBarManager().toolBars())
        EXPECT_FALSE(toolBar->isMovable());

    frame->router().execute(ViewGrippers);
    EXPECT_EQ(frame->router().query(ViewGrippers).checked, true);
    for (SECCustomToolBar* toolBar : frame->toolBarManager().toolBars())
        EXPECT_TRUE(toolBar->isMovable());
    frame->close();
    EXPECT_EQ(storedValue(QStringLiteral("Settings/gripper")).toInt(), 1);
}

// Closing a frame whose document refuses returns false and leaves the frame shown. The layout keys
// and the gripper value are still written on that attempt, as the checks run before any close
// succeeds.
TEST_F(ShellTest, CloseStoresTheLayoutEvenWhenADocumentRefuses) {
    auto frame = createFrame();
    auto* view = new StubbornView;
    frame->addDocumentWindow(view);
    settle();
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(storedValue(QStringLiteral("tvkToolbars-Summary/Bars")).isValid());
    EXPECT_TRUE(storedValue(QStringLiteral("tvkToolbars-ToolBarManager/ToolBars")).isValid());
    EXPECT_EQ(storedValue(QStringLiteral("Settings/gripper")).toInt(), 1);
    view->refuse = false;
    EXPECT_TRUE(frame->close());
}

// A first frame changes the layout and closes to store it. A second frame must then restore the
// hidden File bar, the shown docking window, the user toolbar with its title and exact button list
// (including the 0 entry), and large buttons.
TEST_F(ShellTest, BarLayoutAndToolbarSetSurviveARestart) {
    {
        auto frame = createFrame();
        frame->router().execute(ViewToolbar);  // hides "File"
        frame->dockingWnd()->show();
        SECCustomToolBar* mine = frame->toolBarManager().newToolBar(QStringLiteral("Mine"));
        ASSERT_NE(mine, nullptr);
        mine->setButtons({AppAbout, 0, FileOpen});
        frame->toolBarManager().setLargeButtons(true);
        frame->close();
    }
    auto frame = createFrame();
    EXPECT_TRUE(control_bar::findBar(*frame, res::kFileToolBar)->isHidden());
    EXPECT_EQ(frame->router().query(ViewToolbar).checked, false);
    EXPECT_FALSE(frame->dockingWnd()->isHidden());
    // A new user toolbar gets the first user toolbar id, so that id finds it again after the
    // restart.
    SECCustomToolBar* mine =
        frame->toolBarManager().toolBar(SECToolBarManager::kFirstUserToolBarId);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->windowTitle(), "Mine");
    EXPECT_EQ(mine->buttons(), QList<int>({AppAbout, 0, FileOpen}));
    EXPECT_TRUE(frame->toolBarManager().largeButtons());
}

TEST_F(ShellTest, DockingWindowStartsHiddenOnTheLeftWithTwoTabs) {
    auto frame = createFrame();
    CDockingWnd* docking = frame->dockingWnd();
    EXPECT_EQ(docking->windowTitle(), "Docking Window");
    EXPECT_TRUE(docking->isHidden());
    EXPECT_EQ(frame->dockWidgetArea(docking), Qt::LeftDockWidgetArea);
    EXPECT_EQ(frame->dockWidgetArea(frame->ttyBar()), Qt::BottomDockWidgetArea);
    // Control bar ids are consecutive from kFirstControlBarId: the docking window takes the first
    // and the TTY bar the next.
    EXPECT_EQ(control_bar::barId(docking), res::kFirstControlBarId);
    EXPECT_EQ(control_bar::barId(frame->ttyBar()), res::kFirstControlBarId + 1);
    ASSERT_EQ(docking->tabWindow()->count(), 2);
    EXPECT_EQ(docking->tabWindow()->tabText(0), "Tab 1");
    EXPECT_EQ(docking->tabWindow()->tabText(1), "Tab 2");
    EXPECT_EQ(docking->tabWindow()->currentIndex(), 0);
}

// Answering No to the single confirmation must leave the stored port at 3 and the frame open.
// Clearing the recorded questions first leaves only this prompt to count.
TEST_F(ShellTest, DefaultSettingsAnsweredNoChangesNothing) {
    auto frame = createFrame();
    profile::writeInt(QStringLiteral("Settings"), QStringLiteral("port"), 3);
    prompts_.asked.clear();
    prompts_.answers = {QMessageBox::No};
    frame->router().execute(DefaultSettings);
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].caption, " Torvik : revert to default settings");
    EXPECT_TRUE(prompts_.asked[0].text.startsWith("This command will clear the following\n"));
    EXPECT_TRUE(prompts_.asked[0].text.endsWith("the program.\n\n Continue ?"));
    EXPECT_EQ(prompts_.asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(storedValue(QStringLiteral("Settings/port")).toInt(), 3);
}

namespace {

// Sends a drag enter and then a drop carrying the command number as decimal text under
// kCommandButtonMime. The enter comes first so the toolbar can accept the drag before the drop
// arrives.
void dropCommand(QWidget* toolBar, int command, QPoint position) {
    QMimeData mime;
    mime.setData(kCommandButtonMime, QByteArray::number(command));
    QDragEnterEvent enter(position, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(toolBar, &enter);
    QDropEvent drop(QPointF(position), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(toolBar, &drop);
}

}  // namespace

// Closing the frame must first close the customize sheet, so the layout is not stored while
// customizing. The QPointer tells whether the sheet was deleted.
TEST_F(ShellTest, ClosingTheFrameClosesTheCustomizeSheetFirst) {
    auto frame = createFrame();
    frame->router().execute(SetupToolbar);
    QPointer<SECCustomizeSheet> sheet = frame->customizeSheet();
    ASSERT_FALSE(sheet.isNull());
    settle();
    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(frame->toolBarManager().customizing()) << "the layout was stored mid-customizing";
    // Deferred deletes run only from the event loop, so they are flushed here before the QPointer
    // is checked for null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheet.isNull()) << "the sheet outlived its frame's close";
    frame.reset();
}

// Drops are ignored until the sheet is open. While it is open every command is disabled and
// refused.
TEST_F(ShellTest, CustomizeSheetTakesButtonsDroppedOntoToolbars) {
    auto frame = createFrame();
    SECToolBarManager& manager = frame->toolBarManager();
    SECCustomToolBar* help = manager.toolBar(res::kHelpToolBar);
    const QList<int> defaults = help->buttons();
    const QPoint start(2, help->height() / 2);

    dropCommand(help, AppAbout, start);
    EXPECT_EQ(help->buttons(), defaults) << "no drops while the sheet is closed";

    frame->router().execute(SetupToolbar);
    ASSERT_NE(frame->customizeSheet(), nullptr);
    EXPECT_TRUE(frame->customizeSheet()->isVisible());
    EXPECT_EQ(frame->customizeSheet()->windowTitle(), "Customize");
    EXPECT_EQ(frame->customizeSheet()->pages()->tabText(1), "Command");
    settle();
    // As under a modal sheet, no command runs meanwhile.
    for (int command : {AppExit, DefaultSettings, SetupToolbar, AppAbout})
        EXPECT_FALSE(frame->router().query(command).enabled) << "command " << command;
    prompts_.asked.clear();
    EXPECT_FALSE(frame->router().execute(DefaultSettings));
    EXPECT_TRUE(prompts_.asked.empty());

    // A drop at the toolbar's left end inserts the command first. A second drop of the same
    // command is ignored, since a toolbar holds each command once.
    dropCommand(help, AppAbout, start);
    ASSERT_EQ(help->buttons().size(), defaults.size() + 1);
    EXPECT_EQ(help->buttons().first(), AppAbout);
    dropCommand(help, AppAbout, start);
    EXPECT_EQ(help->buttons().size(), defaults.size() + 1) << "a command once per toolbar";

    // resetToolBar restores the default buttons. Closing the sheet clears the frame's pointer,
    // ends customizing and enables the commands again.
    manager.resetToolBar(help);
    EXPECT_EQ(help->buttons(), defaults);
    frame->customizeSheet()->close();
    settle();
    EXPECT_EQ(frame->customizeSheet(), nullptr);
    EXPECT_FALSE(manager.customizing());
    EXPECT_TRUE(frame->router().query(AppExit).enabled);
}
