// main_frame.cpp - creation of the main frame, its command table, update
// rules and closing.
#include "main_frame.h"

#include "basic_source.h"
#include "board_source_links.h"
#include "color_ref.h"
#include "command_router.h"
#include "control_bar.h"
#include "customize_sheet.h"
#include "docking_wnd.h"
#include "downloadable_document.h"
#include "frame_status_bar.h"
#include "help_window.h"
#include "keyboard_locks.h"
#include "menu_table.h"
#include "pictures.h"
#include "profile.h"
#include "program_settings.h"
#include "resource_ids.h"
#include "select_directory.h"
#include "splash_wnd.h"
#include "string_table.h"
#include "toolbar_manager.h"
#include "tty_docking_bar.h"
#include "tty_edit.h"
#include "tty_font_dialog.h"
#include "tty_settings_dialog.h"
#include "user_prompts.h"
#include "window_list_menu.h"

#include <sarn.h>
#include <QAction>
#include <QCloseEvent>
#include <QColorDialog>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

using namespace res::cmd;

namespace {

const char kDefaultSettingsQuestion[] =
    "This command will clear the following\n and revert to the original configuration\n\n"
    " - serial port settings\n - TTY window font and colors\n - program directory\n"
    " - custom toolbars and menus\n\n Torvik will then terminate and the default\n"
    " settings will take effect next time you run\n the program.\n\n Continue ?";

}  // namespace

CMainFrame::CMainFrame(QWidget* parent)
    : SECWorkbook(parent),
      router_(std::make_unique<CommandRouter>([this] { return routingChain(); })),
      toolBarManager_(std::make_unique<SECToolBarManager>(*this, *router_)),
      menuBar_(std::make_unique<SECMDIMenuBar>(*router_)) {
    setObjectName(QStringLiteral("CMainFrame"));
    setWindowTitle(res::loadString(res::kStrFrameTitle));
    setWindowIcon(res::programIcon());
    resize(960, 720);
}

// The toolbars consult the manager about their buttons' events: they go
// before the manager and the actions do.
CMainFrame::~CMainFrame() {
    // The document area outlives this part of the frame and still reports.
    disconnect(mdiArea(), nullptr, this, nullptr);
    delete customizeSheet_;
    qDeleteAll(toolBarManager_->toolBars());
}

bool CMainFrame::create() {
    setDockOptions(dockOptions() | QMainWindow::AllowNestedDocks);
    menuBar_->setMenus(menu_table::menuIds(), menu_table::items());
    windowList_ = new SECWindowListMenu(
        *this, menuBar_->findMenu(res::kMenuDocument, QStringLiteral("&Window")));
    installAccelerators();
    describeCommands();
    createStatusBar();
    switchMenus(documentWindowCount());
    connect(this, &SECWorkbook::documentWindowsChanged, this, &CMainFrame::switchMenus);
    connect(mdiArea(), &QMdiArea::subWindowActivated, this, &CMainFrame::showDocumentInTitle);
    defineToolBars();
    if (!createDockingWnd() || !createTtyBar())
        return false;
    restoreBarLayout();
    grippersOn_ = settings::kGripper.read() != 0;
    toolBarManager_->enableGrippers(grippersOn_);
    editorTabsOn_ = true;
    setTabbedMode(true);
    locks_ = std::make_unique<KeyboardLocks>();
    connect(router_.get(), &CommandRouter::idle, this, &CMainFrame::updateStatusBar);
    router_->updateWhenIdle();
    CSplashWnd::ShowSplash(this);
    return true;
}

void CMainFrame::createStatusBar() {
    statusBar_ = new FrameStatusBar(this);
    setStatusBar(statusBar_);
}

void CMainFrame::installAccelerators() {
    for (const menu_table::Accelerator& accelerator : menu_table::accelerators()) {
        QAction* action = router_->action(accelerator.command);
        QList<QKeySequence> keys = action->shortcuts();
        keys.append(accelerator.keys);
        action->setShortcuts(keys);
        addAction(action);  // active also for commands absent from the current menu
    }
}

// The status prompt and toolbar tooltip of every command shown in a menu or
// on a toolbar, from the string table.
void CMainFrame::describeCommands() {
    QList<int> commands = menu_table::menuCommands();
    commands += menu_table::fileToolBarButtons();
    commands += menu_table::helpToolBarButtons();
    for (int command : std::as_const(commands)) {
        QAction* action = router_->action(command);
        action->setStatusTip(FrameStatusBar::statusTipFor(res::commandPrompt(command)));
        const QString tooltip = res::commandTooltip(command);
        if (!tooltip.isEmpty())
            action->setToolTip(tooltip);
    }
}

void CMainFrame::defineToolBars() {
    for (int resource : {res::kFileToolBarImages, res::kHelpToolBarImages}) {
        QHash<int, QPixmap> images;
        for (int command : res::toolbarImageCommands(resource))
            images.insert(command, res::buttonImage(command));
        toolBarManager_->loadImages(images);
    }
    toolBarManager_->defineToolBar({res::kFileToolBar, QStringLiteral("File"),
                                    menu_table::fileToolBarButtons(), Qt::AllToolBarAreas,
                                    Qt::TopToolBarArea, 0});
    toolBarManager_->defineToolBar({res::kHelpToolBar, QStringLiteral("Help"),
                                    menu_table::helpToolBarButtons(), Qt::AllToolBarAreas,
                                    Qt::TopToolBarArea, res::kFileToolBar});
    toolBarManager_->setButtonGroups({
        {QStringLiteral("File"), menu_table::fileToolBarButtons()},
        {QStringLiteral("Edit"), menu_table::helpToolBarButtons()},
        {QStringLiteral("Menu"), menu_table::menuCommands()},
    });
    toolBarManager_->createDefaultToolBars();
}

bool CMainFrame::createDockingWnd() {
    const int id = control_bar::findFreeId(*this, res::kFirstControlBarId);
    if (!id)
        return false;
    dockingWnd_ = new CDockingWnd(QStringLiteral("Docking Window"), this);
    control_bar::setBarId(dockingWnd_, id);
    dockingWnd_->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    control_bar::dock(*this, dockingWnd_, Qt::LeftDockWidgetArea, kBarDepth);
    dockingWnd_->hide();
    return true;
}

bool CMainFrame::createTtyBar() {
    const int id = control_bar::findFreeId(*this, res::kFirstControlBarId);
    if (!id)
        return false;
    ttyBar_ = new TtyDockingBar(this);
    control_bar::setBarId(ttyBar_, id);
    ttyBar_->setAllowedAreas(Qt::AllDockWidgetAreas);
    control_bar::dock(*this, ttyBar_, Qt::BottomDockWidgetArea, kBarDepth);
    connect(ttyBar_, &TtyDockingBar::connectionSettingsWanted, this, &CMainFrame::onTtyConnection);
    connect(ttyBar_, &TtyDockingBar::downloadProgress, statusBar_,
            [this](const QString& text) { statusBar_->showMessage(text); });
    connect(ttyBar_, &TtyDockingBar::statusMessage, statusBar_,
            [this](const QString& text) { statusBar_->showMessage(text); });
    connect(ttyBar_, &TtyDockingBar::logChanged, statusBar_, &FrameStatusBar::showLogFile);
    ttyBar_->addContextMenuActions({router_->action(TtyLogStart), router_->action(TtyLogStop),
                                    router_->action(TtyLogSent),
                                    router_->action(TtyLogTimestamps)});
    linkTtyBarToSources();
    return true;
}

void CMainFrame::linkTtyBarToSources() {
    boardSourceLinks_ = new BoardSourceLinks(*this, *ttyBar_, *statusBar_,
                                             [this] { return activeBasicSource(); });
    connect(ttyBar_->terminal(), &CTtyEdit::lineDoubleClicked, boardSourceLinks_,
            &BoardSourceLinks::jumpFromBoardLine);
    QAction* verify = router_->action(VerifyBoardProgram);
    verify->setIcon(QIcon(res::buttonImage(VerifyBoardProgram)));
    verify->setIconVisibleInMenu(false);  // as the other menu items
    ttyBar_->addToolBarAction(verify);
}

// The stored toolbar set is restored before the bar positions: Qt places a
// bar from the stored layout only when the bar exists already.
void CMainFrame::restoreBarLayout() {
    auto store = profile::open();
    toolBarManager_->loadState(*store, QString::fromLatin1(kLayoutBase));
    control_bar::restoreLayout(*this, *store, QString::fromLatin1(kLayoutBase));
}

void CMainFrame::saveBarLayout() {
    auto store = profile::open();
    control_bar::saveLayout(*this, *store, QString::fromLatin1(kLayoutBase));
    toolBarManager_->saveState(*store, QString::fromLatin1(kLayoutBase));
}

void CMainFrame::switchMenus(int documentWindows) {
    menuBar_->showMenu(documentWindows > 0 ? res::kMenuDocument : res::kMenuNoDocument, menuBar());
    router_->updateAll();
}

// "Torvik - name" while a document window is active, "Torvik" otherwise.
void CMainFrame::showDocumentInTitle(QMdiSubWindow* window) {
    const QString title = res::loadString(res::kStrFrameTitle);
    setWindowTitle(window ? title + QStringLiteral(" - ") + window->windowTitle() : title);
}

// The status bar's panes and the title follow the active document when the
// program goes idle.
void CMainFrame::updateStatusBar() {
    showDocumentInTitle(activeDocumentWindow());  // a document renamed by Save As
    if (locks_)
        statusBar_->showLocks(locks_->read());
    for (int pane : {res::kPanePosition, res::kPaneOverwrite}) {
        const CmdUI ui = router_->query(pane);
        std::optional<QString> text;
        if (ui.text)
            text = QString::fromLatin1(ui.text->c_str());
        statusBar_->updatePane(pane, ui.enabled, text);
    }
}

// The active document window's active view first, then that view's
// document and the window itself. While the Customize sheet is open no link
// takes a command: every command is disabled, as under a modal sheet. The
// sheet itself stays modeless so that buttons can be dragged from it onto the
// frame's toolbars.
std::vector<CommandTarget*> CMainFrame::routingChain() {
    std::vector<CommandTarget*> chain;
    if (customizeSheet_ && customizeSheet_->isVisible())
        return chain;
    if (ViewTarget* view = activeView()) {
        chain.push_back(view);
        chain.push_back(view->documentTarget());
    }
    chain.push_back(dynamic_cast<CommandTarget*>(activeDocumentWindow()));
    chain.push_back(this);
    chain.push_back(app_);
    return chain;
}

DownloadableDocument* CMainFrame::activeDownloadableDocument() {
    ViewTarget* view = activeView();
    return view ? dynamic_cast<DownloadableDocument*>(view->documentTarget()) : nullptr;
}

BasicSource* CMainFrame::activeBasicSource() {
    ViewTarget* view = activeView();
    return view ? dynamic_cast<BasicSource*>(view->documentTarget()) : nullptr;
}

// The TTY bar connects while it is being created and may ask questions
// then: until it exists, the commands that act on it are off.
bool CMainFrame::needsMissingTtyBar(int id) const {
    static const QList<int> ttyCommands = {
        ViewTty,         DownloadFile,  DownloadCurrent, VerifyBoardProgram, BootstrapOrla,
        BootstrapTessel, TtyFont,       TtyBackground,   TtyConnection,      TtyLogStart,
        TtyLogStop};
    return !ttyBar_ && ttyCommands.contains(id);
}

bool CMainFrame::executeCommand(int id) {
    if (needsMissingTtyBar(id))
        return true;
    return commandMap().execute(*this, id);
}

bool CMainFrame::updateCommand(CmdUI& ui) {
    if (needsMissingTtyBar(ui.id)) {
        ui.enable(false);
        return true;
    }
    return commandMap().update(*this, ui);
}

// ---- View menu --------------------------------------------------------------

void CMainFrame::onViewToolbar() {
    if (QWidget* bar = control_bar::findBar(*this, res::kFileToolBar))
        bar->setVisible(bar->isHidden());
}

void CMainFrame::onUpdateViewToolbar(CmdUI& ui) {
    QWidget* bar = control_bar::findBar(*this, res::kFileToolBar);
    ui.enable(bar != nullptr);
    ui.setCheck(bar && !bar->isHidden());
}

void CMainFrame::onViewStatusBar() {
    statusBar_->setVisible(statusBar_->isHidden());
}

void CMainFrame::onUpdateViewStatusBar(CmdUI& ui) {
    ui.setCheck(!statusBar_->isHidden());
}

void CMainFrame::onViewEditorTabs() {
    editorTabsOn_ = !editorTabsOn_;
    setTabbedMode(editorTabsOn_);
}

void CMainFrame::onUpdateViewEditorTabs(CmdUI& ui) {
    ui.setCheck(editorTabsOn_);
}

void CMainFrame::onViewGrippers() {
    grippersOn_ = !grippersOn_;
    toolBarManager_->enableGrippers(grippersOn_);
}

void CMainFrame::onUpdateViewGrippers(CmdUI& ui) {
    ui.setCheck(grippersOn_);
}

void CMainFrame::onViewTty() {
    ttyBar_->setVisible(ttyBar_->isHidden());
}

void CMainFrame::onUpdateViewTty(CmdUI& ui) {
    ui.setCheck(!ttyBar_->isHidden());
}

// ---- Operations menu --------------------------------------------------------

void CMainFrame::onDownloadFile() {
    ttyBar_->download();
}

void CMainFrame::onUpdateDownloadFile(CmdUI& ui) {
    ui.enable(SarnConnectStatus() != 0);
}

void CMainFrame::onDownloadCurrent() {
    if (DownloadableDocument* document = activeDownloadableDocument())
        ttyBar_->downloadDocument(*document);
}

void CMainFrame::onUpdateDownloadCurrent(CmdUI& ui) {
    ui.enable(SarnConnectStatus() != 0 && activeDocumentWindow() != nullptr);
}

void CMainFrame::onVerifyBoardProgram() {
    if (BasicSource* document = activeBasicSource())
        boardSourceLinks_->verify(*document);
}

void CMainFrame::onUpdateVerifyBoardProgram(CmdUI& ui) {
    ui.enable(SarnConnectStatus() != 0 && activeBasicSource() != nullptr);
}

void CMainFrame::onBootstrapOrla() {
    ttyBar_->bootstrap(TtyDockingBar::kHandshake, QStringLiteral("kbas_o.bin"),
                       QStringLiteral("kmon_o.bin"), QStringLiteral("kgen.hex"));
}

void CMainFrame::onBootstrapTessel() {
    ttyBar_->bootstrap(TtyDockingBar::kHandshake, QStringLiteral("kbas_t.bin"),
                       QStringLiteral("kmon_t.bin"), QStringLiteral("kgen.hex"));
}

void CMainFrame::onUpdateAlwaysDisabled(CmdUI& ui) {
    ui.enable(false);
}

// ---- Setup menu -------------------------------------------------------------

// The sheet is modeless: buttons are dragged from it onto the frame's
// toolbars, which a window blocked by a modal dialog would refuse. The
// frame's commands are off meanwhile (routingChain).
void CMainFrame::onSetupToolbar() {
    if (!customizeSheet_) {
        customizeSheet_ =
            new SECCustomizeSheet(res::loadString(res::kStrCustomize),
                                  res::loadString(res::kStrCommandPage), *toolBarManager_, this);
        customizeSheet_->setAttribute(Qt::WA_DeleteOnClose);
    }
    customizeSheet_->show();
    customizeSheet_->raise();
    customizeSheet_->activateWindow();
}

void CMainFrame::onTtyFont() {
    TtyFontDialog dialog(ttyBar_->logFont().toFont(), colorFromRef(ttyBar_->textColor()), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ttyBar_->setLogFont(LogFont::fromFont(dialog.selectedFont()));
    ttyBar_->setTextColor(refFromColor(dialog.selectedColor()));
}

void CMainFrame::onTtyBackground() {
    const QColor chosen = QColorDialog::getColor(colorFromRef(ttyBar_->backgroundColor()), this);
    if (!chosen.isValid())
        return;
    ttyBar_->setBackgroundColor(refFromColor(chosen));
    ttyBar_->update();
}

void CMainFrame::onTtyLogStart() {
    ttyBar_->startLog();
}

void CMainFrame::onUpdateTtyLogStart(CmdUI& ui) {
    ui.enable(!ttyBar_->isLogging());
}

void CMainFrame::onTtyLogStop() {
    ttyBar_->stopLog();
}

void CMainFrame::onUpdateTtyLogStop(CmdUI& ui) {
    ui.enable(ttyBar_->isLogging());
}

namespace {

void toggle(const settings::IntValue& value) {
    value.write(value.read() ? 0 : 1);
}

}  // namespace

// The log options take effect when the next log starts.
void CMainFrame::onTtyLogSent() {
    toggle(settings::kLogSent);
}

void CMainFrame::onUpdateTtyLogSent(CmdUI& ui) {
    ui.setCheck(settings::kLogSent.read() != 0);
}

void CMainFrame::onTtyLogTimestamps() {
    toggle(settings::kLogTimestamps);
}

void CMainFrame::onUpdateTtyLogTimestamps(CmdUI& ui) {
    ui.setCheck(settings::kLogTimestamps.read() != 0);
}

void CMainFrame::onTtyConnection() {
    DlgTtySettings dialog(this);
    dialog.charDelay = unsigned(settings::kCharDelay.read());
    dialog.lineDelay = unsigned(settings::kLineDelay.read());
    dialog.port = settings::kPort.read();
    dialog.baudCode = settings::kBaudRate.read();
    dialog.waitFlag = settings::kWaitForPrompt.read();
    if (dialog.exec() != QDialog::Accepted)
        return;
    settings::kCharDelay.write(int(dialog.charDelay));
    settings::kLineDelay.write(int(dialog.lineDelay));
    settings::kPort.write(dialog.port);
    settings::kBaudRate.write(dialog.baudCode);
    settings::kWaitForPrompt.write(dialog.waitFlag);
    ttyBar_->reconnect();
}

void CMainFrame::onProgramDirectory() {
    const QString chosen = SelectDirectory(settings::kDirectory.read(), this);
    if (!chosen.isEmpty())
        settings::kDirectory.write(chosen);
}

// The store is deleted and the program ends. The close in between asks
// about modified documents as at any exit but stores nothing; when a
// document refuses, the program still ends, without asking again: the
// event loop is left directly instead of through a quit request, which
// would try to close the frame once more.
void CMainFrame::onDefaultSettings() {
    const auto answer = UserPrompts::current().ask(
        this, {QString::fromLatin1(kDefaultSettingsQuestion),
               QStringLiteral(" Torvik : revert to default settings"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning});
    if (answer != QMessageBox::Yes)
        return;
    profile::deleteProgramKey();
    ttyBar_->setSaveSettings(false);
    revertingToDefaults_ = true;
    close();
    QCoreApplication::exit(0);
}

// ---- Help, File and Window commands -----------------------------------------

void CMainFrame::onHtmlHelp() {
    HelpWindow::showGuide(this);
}

void CMainFrame::onAppExit() {
    close();
}

void CMainFrame::onWindowCascade() {
    mdiArea()->cascadeSubWindows();
}

void CMainFrame::onWindowTile() {
    mdiArea()->tileSubWindows();
}

// Lines the minimized document windows up along the bottom of the area.
void CMainFrame::onWindowArrange() {
    const QRect area = mdiArea()->viewport()->rect();
    QPoint next(area.left(), area.bottom());
    for (QMdiSubWindow* window : mdiArea()->subWindowList()) {
        if (!window->isMinimized())
            continue;
        if (next.x() + window->width() > area.right() && next.x() > area.left())
            next = QPoint(area.left(), next.y() - window->height());
        window->move(next.x(), next.y() - window->height() + 1);
        next.rx() += window->width();
    }
}

// ---- Closing ----------------------------------------------------------------

// The layout is stored before the documents are asked about, so it stays
// stored even when a document refuses and the frame stays open. After
// Default Settings nothing is stored, whatever the documents answer. An open
// Customize sheet (modeless) is closed first: its changes have taken effect,
// the layout is stored with the toolbars out of customizing, and the sheet
// does not stay on the screen over a frame that is gone.
void CMainFrame::closeEvent(QCloseEvent* event) {
    if (customizeSheet_)
        customizeSheet_->close();
    if (!revertingToDefaults_) {
        saveBarLayout();
        settings::kGripper.write(int(grippersOn_));
    }
    if (!closeAll()) {
        event->ignore();
        return;
    }
    CSplashWnd::HideSplash();
    event->accept();
    emit closed(!revertingToDefaults_);
}

const CommandMap<CMainFrame>& CMainFrame::commandMap() {
    using F = CMainFrame;
    static const CommandMap<CMainFrame> map = [] {
        CommandMap<CMainFrame> m;
        m.on(ViewToolbar, &F::onViewToolbar, &F::onUpdateViewToolbar)
            .on(ViewStatusBar, &F::onViewStatusBar, &F::onUpdateViewStatusBar)
            .on(ViewEditorTabs, &F::onViewEditorTabs, &F::onUpdateViewEditorTabs)
            .on(ViewGrippers, &F::onViewGrippers, &F::onUpdateViewGrippers)
            .on(ViewTty, &F::onViewTty, &F::onUpdateViewTty)
            .on(DownloadFile, &F::onDownloadFile, &F::onUpdateDownloadFile)
            .on(DownloadCurrent, &F::onDownloadCurrent, &F::onUpdateDownloadCurrent)
            .on(VerifyBoardProgram, &F::onVerifyBoardProgram, &F::onUpdateVerifyBoardProgram)
            .on(BootstrapOrla, &F::onBootstrapOrla, &F::onUpdateAlwaysDisabled)
            .on(BootstrapTessel, &F::onBootstrapTessel, &F::onUpdateAlwaysDisabled)
            .on(SetupToolbar, &F::onSetupToolbar)
            .on(TtyFont, &F::onTtyFont)
            .on(TtyBackground, &F::onTtyBackground)
            .on(TtyConnection, &F::onTtyConnection)
            .on(TtyLogStart, &F::onTtyLogStart, &F::onUpdateTtyLogStart)
            .on(TtyLogStop, &F::onTtyLogStop, &F::onUpdateTtyLogStop)
            .on(TtyLogSent, &F::onTtyLogSent, &F::onUpdateTtyLogSent)
            .on(TtyLogTimestamps, &F::onTtyLogTimestamps, &F::onUpdateTtyLogTimestamps)
            .on(ProgramDirectory, &F::onProgramDirectory)
            .on(DefaultSettings, &F::onDefaultSettings)
            .on(HtmlHelp, &F::onHtmlHelp)
            .on(AppExit, &F::onAppExit)
            .on(WindowCascade, &F::onWindowCascade)
            .on(WindowTile, &F::onWindowTile)
            .on(WindowArrange, &F::onWindowArrange);
        return m;
    }();
    return map;
}
