// shell_fixture.cpp - store isolation and the fake port.
#include "shell_fixture.h"

#include "main_frame.h"
#include "profile.h"
#include "splash_wnd.h"

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSettings>
#include <QTextEdit>
#include <cstdlib>

FakePort::FakePort() {
    char name[128] = {};
    // openpty opens a master and slave pseudo-terminal pair and writes the slave's device path
    // into name. On failure both descriptors become -1, so ok() reports false, the destructor
    // closes nothing and SARN_COM1 keeps its earlier value.
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        master_ = slave_ = -1;
        return;
    }
    // The third argument 1 overwrites the missing path that ShellTest::SetUp set, so a FakePort
    // built inside a test makes COM1 name the slave end of the pair.
    setenv("SARN_COM1", name, 1);
}

FakePort::~FakePort() {
    // The constructor sets slave_ and master_ together, so testing master_ alone is enough to know
    // both are open.
    if (master_ >= 0) {
        close(slave_);
        close(master_);
    }
}

void ShellTest::SetUp() {
    ASSERT_TRUE(configDir_.isValid());
    // QSettings keeps the config folder it found first; point it here.
    qputenv("XDG_CONFIG_HOME", configDir_.path().toUtf8());
    // Both formats are redirected, so the store lands in this test's temporary folder whichever
    // format it is written in.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configDir_.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configDir_.path());
    // The splash is turned off before any frame exists, so createFrame() starts without one.
    CSplashWnd::EnableSplash(false);
    // Each test starts with a port that cannot open; a test that wants a working port constructs a
    // FakePort afterwards, which replaces the variable.
    useMissingPort();
}

void ShellTest::TearDown() {
    CSplashWnd::HideSplash();
    settle();
}

void ShellTest::useMissingPort() {
    // The file lies inside the per-test temporary folder and is never created, so every open of it
    // fails.
    const QByteArray missing = configDir_.filePath(QStringLiteral("no-such-port")).toUtf8();
    setenv("SARN_COM1", missing.constData(), 1);
}

std::unique_ptr<CMainFrame> ShellTest::createFrame() {
    auto frame = std::make_unique<CMainFrame>();
    EXPECT_TRUE(frame->create());
    frame->show();
    settle();
    return frame;
}

namespace {

QString itemText(QAction* action) {
    if (action->isSeparator())
        return QStringLiteral("-");
    // A submenu is rendered recursively through dumpMenus. section() drops the "title: " prefix of
    // that one-line dump, so a submenu Recent holding a and b becomes "Recent[ a, b ]".
    if (action->menu())
        return action->menu()->title() + QStringLiteral("[ ") +
               dumpMenus({action->menu()}).section(QStringLiteral(": "), 1) + QStringLiteral(" ]");
    return action->text();
}

}  // namespace

QString dumpMenus(const QList<QMenu*>& menus) {
    QStringList lines;
    for (QMenu* menu : menus) {
        QStringList items;
        for (QAction* action : menu->actions())
            items.append(itemText(action));
        lines.append(menu->title() + QStringLiteral(": ") + items.join(QStringLiteral(", ")));
    }
    return lines.join(QLatin1Char('\n'));
}

QMdiSubWindow* openDocumentWindow(CMainFrame& frame) {
    auto* view = new QTextEdit;
    view->setWindowTitle(QStringLiteral("untitled"));
    QMdiSubWindow* window = frame.addDocumentWindow(view);
    frame.mdiArea()->setActiveSubWindow(window);
    settle();
    return window;
}

void settle() {
    // Three passes let events that were posted while earlier events were handled also run before
    // the test goes on.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

QVariant storedValue(const QString& key) {
    return profile::open()->value(key);
}
