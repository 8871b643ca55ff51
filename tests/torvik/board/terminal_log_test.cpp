// terminal_log_test.cpp - the TTY window's session log: the file holds
// exactly the bytes received (through a flood and the window's close, and
// during a download), the marked and time-stamped form, and a file that
// can't be written.
#include "terminal_log.h"
#include "tty_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace board_test {
namespace {

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Every byte value, NUL and CR LF among them, then text: one burst of the
// flood, well inside the serial library's 16 KB receive ring (which drops
// what a slow reader leaves beyond it, by design).
std::string burst(int number) {
    std::string bytes;
    for (int value = 0; value < 256; ++value)
        bytes += static_cast<char>(value);
    while (bytes.size() < 8 * 1024)
        bytes += "10 PRINT \"BURST " + std::to_string(number) + "\"\r\n";
    return bytes;
}

using TerminalLogTest = TtyFixture;

TEST_F(TerminalLogTest, FileHoldsExactlyTheBytesReceivedThroughAFloodAndAClose) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("session.log"));
    TtyDockingBar& tty = openFrame();
    QSignalSpy changed(&tty, &TtyDockingBar::logChanged);
    ASSERT_TRUE(tty.startLog(path));
    EXPECT_TRUE(tty.isLogging());
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), path);

    // Bursts back to back, several times the log's buffer limit in all.
    std::string sent;
    for (int number = 0; sent.size() < 4 * TerminalLog::kBufferLimit; ++number) {
        const std::string bytes = burst(number);
        board.send(bytes);
        sent += bytes;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return tty.terminal()->receivedByteCount() >= sent.size(); }, 10000));
    }
    // Closed at once: the last bytes are still in the log's buffer.
    closeFrame();
    const QByteArray logged = readFile(path);
    EXPECT_EQ(logged.size(), qsizetype(sent.size()));
    EXPECT_TRUE(logged == QByteArray::fromStdString(sent));
}

TEST_F(TerminalLogTest, StoppingKeepsTheFileAndAnotherStartAppends) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("session.log"));
    TtyDockingBar& tty = openFrame();
    ASSERT_TRUE(tty.startLog(path));
    QTest::keyClicks(tty.terminal(), "ab");
    ASSERT_TRUE(waitForTerminal("ab"));
    tty.stopLog();
    EXPECT_FALSE(tty.isLogging());
    QTest::keyClicks(tty.terminal(), "c");
    ASSERT_TRUE(waitForTerminal("abc"));
    ASSERT_TRUE(tty.startLog(path));
    QTest::keyClicks(tty.terminal(), "d");
    ASSERT_TRUE(waitForTerminal("abcd"));
    tty.stopLog();
    EXPECT_EQ(readFile(path), "abd");
}

// While a download runs its waits take the board's bytes, not the terminal:
// the log still gets every one, and with the option every byte sent.
TEST_F(TerminalLogTest, ADownloadIsLoggedBothWays) {
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("two.bas"));
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("10 PRINT 1\n20 END\n");
    file.close();
    settings::kCharDelay.write(0);
    settings::kLineDelay.write(0);
    settings::kLogSent.write(1);
    const QString path = folder.filePath(QStringLiteral("download.log"));
    TtyDockingBar& tty = openFrame();
    ASSERT_TRUE(tty.startLog(path));
    ASSERT_EQ(tty.download(program), 1);
    tty.stopLog();
    // Each line's characters go out before its echo is read; the board
    // answers CR with CR LF and its prompt.
    EXPECT_EQ(readFile(path),
              "[TX:10 PRINT 1\\r]10 PRINT 1\r\n>[TX:20 END\\r]20 END\r\n>");
}

TEST(TerminalLogFormat, SentRunsAreMarkedAndEveryLineIsTimeStamped) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("marked.log"));
    TerminalLog log;
    ASSERT_TRUE(log.start(path, {.logSent = true, .timestamps = true}));
    log.received("ab\r");
    log.received("\n");  // a CR LF split across blocks is one line end
    log.sent("L]\\\x03\r");
    log.received("L\r\n>");
    log.received("1\r2\n");  // a lone CR starts a line too
    log.sent("x");
    log.stop();
    QString text = QString::fromLatin1(readFile(path));
    static const QRegularExpression stamp(
        QStringLiteral(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3} )"));
    text.replace(stamp, QStringLiteral("<T>"));
    EXPECT_EQ(text, QStringLiteral("<T>ab\r\n<T>[TX:L\\]\\\\\\x03\\r]L\r\n<T>>1\r<T>2\n<T>[TX:x]"));
}

TEST(TerminalLogFormat, SentBytesStayOutUnlessAsked) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plain.log"));
    TerminalLog log;
    ASSERT_TRUE(log.start(path, {}));
    log.received("a\r\n");
    log.sent("b");
    log.received("c");
    log.stop();
    EXPECT_EQ(readFile(path), "a\r\nc");
}

TEST_F(TerminalLogTest, AFileThatCannotBeOpenedIsReportedAndNothingStarts) {
    TtyDockingBar& tty = openFrame();
    EXPECT_FALSE(tty.startLog(QStringLiteral("/nonexistent-folder/session.log")));
    EXPECT_FALSE(tty.isLogging());
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_TRUE(prompts.asked[0].text.startsWith("Cannot open the log file"));
}

TEST_F(TerminalLogTest, AFailedWriteStopsLoggingWithAMessageAndTheTerminalGoesOn) {
    TtyDockingBar& tty = openFrame();
    QSignalSpy changed(&tty, &TtyDockingBar::logChanged);
    ASSERT_TRUE(tty.startLog(QStringLiteral("/dev/full")));  // every write: no space
    QTest::keyClicks(tty.terminal(), "x");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.asked.empty(); }, 5000));
    EXPECT_TRUE(prompts.asked[0].text.startsWith("Logging stopped: cannot write to \"/dev/full\""))
        << prompts.asked[0].text.toStdString();
    EXPECT_FALSE(tty.isLogging());
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed.at(1).at(0).toString(), QString());
    QTest::keyClicks(tty.terminal(), "yz");
    EXPECT_TRUE(waitForTerminal("xyz"));
}

}  // namespace
}  // namespace board_test
