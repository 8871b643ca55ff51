// main_frame.h - CMainFrame, the program's main window: the menu bar that
// switches between menu 128 (no document) and 129 (documents open), the
// two customizable toolbars, the status bar, the "Docking Window" and "TTY"
// bars, the tabbed document area, and the frame's own commands.
//
// Commands are routed along the chain active view -> document -> document
// window -> frame -> application; their enable and check states are
// evaluated before a menu opens and whenever the program goes idle.
#pragma once

#include "command_target.h"
#include "customize_sheet.h"
#include "workbook.h"

#include <QPointer>
#include <memory>

class BasicSource;
class BoardSourceLinks;
class CDockingWnd;
class CommandRouter;
class DownloadableDocument;
class FrameStatusBar;
class KeyboardLocks;

class SECMDIMenuBar;
class SECWindowListMenu;
class SECToolBarManager;
class QMdiSubWindow;
class TtyDockingBar;

class CMainFrame : public SECWorkbook, public CommandTarget {
    Q_OBJECT
  public:
    static constexpr char kLayoutBase[] = "tvkToolbars";
    static constexpr int kBarDepth = 220;

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Builds the bars, restores the stored layout and shows the splash.
    // False when a part of the frame could not be created.
    bool create();

    // The application object: the last link of the command chain.
    void setAppTarget(CommandTarget* app) { app_ = app; }

    CommandRouter& router() { return *router_; }
    SECMDIMenuBar& menus() { return *menuBar_; }
    SECToolBarManager& toolBarManager() { return *toolBarManager_; }
    FrameStatusBar* frameStatusBar() const { return statusBar_; }
    // The document windows listed in the "&Window" menu.
    SECWindowListMenu* windowList() const { return windowList_; }
    // The open Customize sheet, or nullptr.
    SECCustomizeSheet* customizeSheet() const { return customizeSheet_; }
    CDockingWnd* dockingWnd() const { return dockingWnd_; }
    TtyDockingBar* ttyBar() const { return ttyBar_; }
    // Verifying the board's program and jumping from its messages to the
    // source; created with the TTY bar.
    BoardSourceLinks* boardSourceLinks() const { return boardSourceLinks_; }
    bool grippersOn() const { return grippersOn_; }
    bool editorTabsOn() const { return editorTabsOn_; }

    bool executeCommand(int id) override;
    bool updateCommand(CmdUI& ui) override;

    // Refreshes the status bar's panes (lock keys, the active view's
    // position) and the title; runs whenever the program goes idle.
    void updateStatusBar();

  signals:
    // The frame closed for good: the program ends. keepSettings is false
    // after Default Settings, when nothing may be stored any more.
    void closed(bool keepSettings);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void createStatusBar();
    void defineToolBars();
    bool createDockingWnd();
    bool createTtyBar();
    void restoreBarLayout();
    void installAccelerators();
    void describeCommands();
    void switchMenus(int documentWindows);
    void showDocumentInTitle(QMdiSubWindow* window);
    std::vector<CommandTarget*> routingChain();
    static const CommandMap<CMainFrame>& commandMap();
    bool needsMissingTtyBar(int id) const;
    DownloadableDocument* activeDownloadableDocument();
    BasicSource* activeBasicSource();
    void linkTtyBarToSources();
    void saveBarLayout();

    // Command handlers and update rules.
    void onViewToolbar();
    void onViewStatusBar();
    void onViewEditorTabs();
    void onViewGrippers();
    void onViewTty();
    void onUpdateViewToolbar(CmdUI& ui);
    void onUpdateViewStatusBar(CmdUI& ui);
    void onUpdateViewEditorTabs(CmdUI& ui);
    void onUpdateViewGrippers(CmdUI& ui);
    void onUpdateViewTty(CmdUI& ui);
    void onDownloadFile();
    void onDownloadCurrent();
    void onUpdateDownloadFile(CmdUI& ui);
    void onUpdateDownloadCurrent(CmdUI& ui);
    void onVerifyBoardProgram();
    void onUpdateVerifyBoardProgram(CmdUI& ui);
    void onBootstrapOrla();
    void onBootstrapTessel();
    void onUpdateAlwaysDisabled(CmdUI& ui);
    void onSetupToolbar();
    void onTtyFont();
    void onTtyBackground();
    void onTtyConnection();
    void onTtyLogStart();
    void onUpdateTtyLogStart(CmdUI& ui);
    void onTtyLogStop();
    void onUpdateTtyLogStop(CmdUI& ui);
    void onTtyLogSent();
    void onUpdateTtyLogSent(CmdUI& ui);
    void onTtyLogTimestamps();
    void onUpdateTtyLogTimestamps(CmdUI& ui);
    void onProgramDirectory();
    void onDefaultSettings();
    void onHtmlHelp();
    void onAppExit();
    void onWindowCascade();
    void onWindowTile();
    void onWindowArrange();

    std::unique_ptr<CommandRouter> router_;
    std::unique_ptr<SECToolBarManager> toolBarManager_;
    std::unique_ptr<SECMDIMenuBar> menuBar_;
    std::unique_ptr<KeyboardLocks> locks_;
    FrameStatusBar* statusBar_ = nullptr;
    SECWindowListMenu* windowList_ = nullptr;  // owned by the "&Window" menu
    CDockingWnd* dockingWnd_ = nullptr;
    TtyDockingBar* ttyBar_ = nullptr;
    BoardSourceLinks* boardSourceLinks_ = nullptr;
    QPointer<SECCustomizeSheet> customizeSheet_;
    CommandTarget* app_ = nullptr;
    bool grippersOn_ = true;
    bool editorTabsOn_ = true;
    // Set for good by Default Settings: no later close stores anything.
    bool revertingToDefaults_ = false;
};
