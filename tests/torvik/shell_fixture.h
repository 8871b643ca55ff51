// shell_fixture.h - what the program-shell tests share: a private settings
// store per test, scripted answers to the program's questions, a serial
// port that a board could sit on (a pseudo-terminal), and helpers that read
// menus and the store.
#pragma once

#include "scripted_prompts.h"

#include <gtest/gtest.h>
#include <QList>
#include <QString>
#include <QTemporaryDir>

class QMenu;
class QSettings;
class CMainFrame;
class QMdiSubWindow;

// COM1 as a pseudo-terminal: the TTY bar's connect succeeds on it.
class FakePort {
  public:
    FakePort();
    ~FakePort();
    bool ok() const { return master_ >= 0; }

  private:
    int master_ = -1;
    int slave_ = -1;
};

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // COM1 names a device that does not exist: every connect fails.
    void useMissingPort();
    // A frame created as the program creates it (splash off by default).
    std::unique_ptr<CMainFrame> createFrame();

    QTemporaryDir configDir_;
    gui_test::ScriptedPrompts prompts_;
};

// "title: item, item, -, submenu[ item ]" for each top-level menu.
QString dumpMenus(const QList<QMenu*>& menus);
// Opens a stand-in document window in the frame and lets the frame notice.
QMdiSubWindow* openDocumentWindow(CMainFrame& frame);
// Lets queued work run (posted events, deferred calls).
void settle();
// A value of the program's store, as the program reads it.
QVariant storedValue(const QString& key);
