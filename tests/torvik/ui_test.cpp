// ui_test.cpp - the folder chooser, the About box link, and window messages
// posted from another thread reaching the GUI thread.
#include "about_dlg.h"
#include "help_window.h"
#include "qt_message_backend.h"
#include "select_directory.h"
#include "shell_fixture.h"
#include "static_link.h"

#include <platform/winmsg.h>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <thread>

namespace {

// Ends the next modal dialog as soon as it is up, with OK or Cancel.
void answerNextDialog(bool accept) {
    // The timer has no parent and outlives this function. It fires every 10 ms inside the dialog's
    // own event loop, once exec() has started. When no modal QDialog is active it just polls
    // again, and it keeps polling until one appears.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, accept] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            accept ? dialog->accept() : dialog->reject();
            // deleteLater() is used because the timer is still inside its own timeout slot here.
            poll->deleteLater();
        }
    });
    poll->start(10);
}

class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    // Filled in the order the URLs arrive, so opened[0] is the first navigation.
    QList<QUrl> opened;
  public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// Pumps events for at most 50 ms per round, until done() holds or 10 seconds pass. done() is
// checked once more after the loop, so a condition met on the last round still counts.
bool waitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

}  // namespace

TEST_F(ShellTest, SelectDirectoryKeepsTheCurrentDirectory) {
    const QString before = QDir::currentPath();
    const QString initial = configDir_.path();

    answerNextDialog(false);
    // Cancel yields an empty string.
    EXPECT_EQ(SelectDirectory(initial, nullptr), QString()) << "Cancel gives nothing";
    // The chooser must leave the process's current directory as it found it, whichever button ends
    // it.
    EXPECT_EQ(QDir::currentPath(), before);

    answerNextDialog(true);
    // Both sides are canonicalised, so a path spelled differently (symlinks, separators) for the
    // same folder still compares equal.
    EXPECT_EQ(QDir(SelectDirectory(initial, nullptr)).canonicalPath(),
              QDir(initial).canonicalPath())
        << "OK untouched gives the initial folder";
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST(StaticLink, OpensItsTargetAndTurnsPurple) {
    UrlCatcher catcher;
    // Routes every https open to catcher's slot named "open" instead of a browser. It is unset at
    // the end so other tests are unaffected.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    CAboutDlg about;
    CStaticLink* link = about.link();
    EXPECT_EQ(link->color(), CStaticLink::kUnvisited);
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(link->navigate());
    // The colour check comes after both clicks, so visited must hold after repeated navigation
    // too.
    EXPECT_TRUE(link->navigate()) << "a second click opens it again";
    EXPECT_EQ(link->color(), CStaticLink::kVisited);
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_EQ(catcher.opened[0], QUrl(QString::fromLatin1(CAboutDlg::kWebAddress)));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

    // A default-constructed link has no target: navigate() fails and the link stays unvisited.
    CStaticLink empty;
    EXPECT_FALSE(empty.navigate()) << "nothing to open";
    EXPECT_EQ(empty.color(), CStaticLink::kUnvisited);
}

TEST(QtMessageBackend, PostsFromAnotherThreadRunOnTheGuiThread) {
    QtMessageBackend backend;
    // gui is captured on the thread that runs the test. The handler compares against it, and any
    // call from elsewhere clears onGuiThread.
    struct Seen {
        std::atomic<int> count{0};
        std::atomic<bool> onGuiThread{true};
        std::thread::id gui = std::this_thread::get_id();
    } seen;
    // The handler receives &seen as its context pointer and counts every message delivered to the
    // window.
    const tvk::WindowHandle window = tvk::registerWindow(
        [](void* context, tvk::WindowHandle, unsigned int, std::uintptr_t,
           std::intptr_t) -> std::intptr_t {
            auto* s = static_cast<Seen*>(context);
            if (std::this_thread::get_id() != s->gui)
                s->onGuiThread = false;
            ++s->count;
            return 0;
        },
        &seen);
    // All 100 posts come from a second thread. join() ensures every post is queued before the wait
    // starts counting deliveries.
    std::thread poster([window] {
        for (int i = 0; i < 100; ++i)
            tvk::postMessage(window, 0x501, 0, 0);
    });
    poster.join();
    // Streaming the count shows how many arrived if the 10-second wait expires.
    EXPECT_TRUE(waitFor([&] { return seen.count == 100; })) << seen.count;
    EXPECT_TRUE(seen.onGuiThread);

    // A wait inside the library pumps: the message arrives through pumpOne.
    tvk::postMessage(window, 0x501, 0, 0);
    // Each round calls pumpOne itself before checking, so delivery by that path is enough for the
    // count to reach 101.
    EXPECT_TRUE(waitFor([&] {
        tvk::pumpOne();
        return seen.count == 101;
    }));
    tvk::unregisterWindow(window);
}

TEST(HelpWindow, ShowsTheUserGuide) {
    ASSERT_FALSE(HelpWindow::guidePath().isEmpty());
    QWidget owner;
    ASSERT_TRUE(HelpWindow::showGuide(&owner));
    auto* help = owner.findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->browser()->documentTitle(), "Torvik user guide");
    EXPECT_TRUE(HelpWindow::showGuide(&owner));
    // A second showGuide on the same owner reuses its window rather than adding another child.
    EXPECT_EQ(owner.findChildren<HelpWindow*>().size(), 1) << "one help window";
}

#include "ui_test.moc"
