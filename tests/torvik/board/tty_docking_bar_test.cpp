// tty_docking_bar_test.cpp - the TTY window against the simulated board:
// connecting, typing, received text, reconnecting, the failure message,
// the terminal's limits, and font and colours across a restart.
#include "color_ref.h"
#include "tty_fixture.h"

#include <sarn.h>
#include <QAction>
#include <QClipboard>
#include <QKeyEvent>
#include <QSignalSpy>

namespace board_test {
namespace {

using TtyDockingBarTest = TtyFixture;

// SetUp deleted the stored settings, so this is a first start, and port 1's device is the
// simulated board.
TEST_F(TtyDockingBarTest, FirstStartConnectsCom1At19200InGreenBoldCourierOnBlack) {
    TtyDockingBar& tty = openFrame();
    EXPECT_EQ(tty.connected(), 1);
    EXPECT_EQ(SarnConnectStatus(), 1);
    EXPECT_EQ(SarnGetPort(), 1);
    EXPECT_EQ(SarnGetBaudRate(), 6);
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(tty.windowTitle(), "TTY");
    // 65280 is 0x00FF00, which the palette check below shows as QColor(0, 255, 0).
    EXPECT_EQ(tty.textColor(), 65280);
    EXPECT_EQ(tty.backgroundColor(), 0);
    EXPECT_EQ(tty.logFont(), LogFont::defaultTerminalFont());
    const QPalette palette = tty.terminal()->palette();
    EXPECT_EQ(palette.color(QPalette::Text), QColor(0, 255, 0));
    EXPECT_EQ(palette.color(QPalette::Base), QColor(0, 0, 0));
    EXPECT_TRUE(tty.terminal()->font().bold());
    EXPECT_TRUE(tty.terminal()->font().fixedPitch());
}

// Typed keys are only sent; the text that appears is what the simulated board sends back.
TEST_F(TtyDockingBarTest, TypedTextGoesToTheBoardAndOnlyItsEchoIsShown) {
    TtyDockingBar& tty = openFrame();
    QTest::keyClicks(tty.terminal(), "print 1");
    ASSERT_TRUE(boardReceived("print 1"));
    ASSERT_TRUE(waitForTerminal("print 1"));
    EXPECT_EQ(terminalText(), "print 1");  // nothing inserted locally besides the echo
    QTest::keyClick(tty.terminal(), Qt::Key_Return);
    ASSERT_TRUE(waitForTerminal(">"));
    // The board's CR LF after the echo shows as one line break, followed by its prompt.
    EXPECT_EQ(terminalText(), "print 1\n>");
}

// One key press and the exact bytes the board must get for it; an empty string means the key sends
// nothing.
struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::string sent;
};

TEST_F(TtyDockingBarTest, EachKeySendsItsBytesOnce) {
    TtyDockingBar& tty = openFrame();
    // The frame's Cut shortcut must not take Ctrl+X from the terminal.
    auto* cut = new QAction(QStringLiteral("Cut"), frame.get());
    cut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    frame->addAction(cut);
    QSignalSpy cutTriggered(cut, &QAction::triggered);
    // Alt combinations are not for the board: they reach the menu mnemonics.
    auto* menu = new QAction(QStringLiteral("Operations"), frame.get());
    menu->setShortcut(QKeySequence(Qt::ALT | Qt::Key_O));
    frame->addAction(menu);
    QSignalSpy menuTriggered(menu, &QAction::triggered);
    // Shortcuts only fire in the active window; activation is asynchronous.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    // Focus returns to the terminal after activation, so each keyClick below lands in it.
    tty.terminal()->setFocus();

    const KeyCase cases[] = {
        {"plain x sends only x", Qt::Key_X, Qt::NoModifier, "x"},
        {"Ctrl+X sends the cancel byte", Qt::Key_X, Qt::ControlModifier, "\x18"},
        {"F9 sends nothing", Qt::Key_F9, Qt::NoModifier, ""},
        {"Return", Qt::Key_Return, Qt::NoModifier, "\r"},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b"},
        {"Escape without a download", Qt::Key_Escape, Qt::NoModifier, "\x1b"},
        {"Ctrl+G", Qt::Key_G, Qt::ControlModifier, "\x07"},
        {"arrow keys stay local", Qt::Key_Left, Qt::NoModifier, ""},
        {"Alt+O sends nothing", Qt::Key_O, Qt::AltModifier, ""},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied before each case, so received() holds only this case's bytes and the marker.
        board.clear_received();
        QTest::keyClick(tty.terminal(), c.key, c.modifiers);
        QTest::keyClick(tty.terminal(), Qt::Key_Z);  // end marker
        // Bytes arrive in order, so once the marker is in, anything the key sent is in too; for F9
        // the board must hold just "z".
        ASSERT_TRUE(boardReceived("z"));
        EXPECT_EQ(board.received(), c.sent + "z");
    }
    EXPECT_EQ(cutTriggered.count(), 0);
    // Only the Alt+O case can trigger the menu action, so exactly one trigger shows that the
    // terminal let it through.
    EXPECT_EQ(menuTriggered.count(), 1);
}

TEST_F(TtyDockingBarTest, TypedLettersGoOutAsTheirCodePageBytes) {
    TtyDockingBar& tty = openFrame();
    // The first two have Windows-1252 bytes (0xE9 and 0x80); the third has none.
    for (const char16_t* text : {u"\u00e9", u"\u20ac", u"\u4e2d"}) {
        // Key code 0 with text only, so the terminal must find the byte from the text itself.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf16(text));
        QApplication::sendEvent(tty.terminal(), &press);
    }
    QTest::keyClick(tty.terminal(), Qt::Key_Z);  // end marker
    ASSERT_TRUE(boardReceived("z"));
    EXPECT_EQ(board.received(), "\xe9\x80z");  // no byte for a letter outside the code page
}

TEST_F(TtyDockingBarTest, ReceivedBytesShowAsWindows1252TextPastZeroBytes) {
    openFrame();
    // sizeof minus 1 drops the array's closing NUL but keeps the NUL between A and B; a string
    // built from the pointer alone would stop at that NUL.
    const char received[] = "\x80 caf\xe9\r\nA\0B";
    board.send(std::string(received, sizeof received - 1));
    ASSERT_TRUE(waitForTerminal("AB"));
    // 0x80 shows as the euro sign, CR LF as one line break, and the NUL shows nothing.
    EXPECT_EQ(terminalText(), QString::fromUtf8("\u20ac caf\u00e9\nAB"));
}

TEST_F(TtyDockingBarTest, FailedConnectAsksAndCancelLeavesTheDisconnectedMark) {
    // Port 1 now names a device path that cannot be opened, so the first connect fails and the
    // scripted Cancel answers its prompt.
    settings::setPortDevice(1, QStringLiteral("/nonexistent/ttyBoard"));
    prompts.answers = {QMessageBox::Cancel};
    TtyDockingBar& tty = openFrame();
    EXPECT_EQ(tty.connected(), 0);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].caption, "Torvik error : serial communications");
    EXPECT_EQ(prompts.asked[0].text,
              "Cannot initialize the specified port.\nThe port may not exist or may be in \n"
              "use by another program.\n\nSelect another port.\n(Menu : Settings | TTY | "
              "Connection)");
    EXPECT_EQ(prompts.asked[0].buttons, QMessageBox::Retry | QMessageBox::Cancel);
    EXPECT_EQ(terminalText(), "*** Disconnected ***");

    // A resize while disconnected shows the mark afresh.
    tty.appendText("stale text");
    // The stale text must vanish once the resize is handled; the wait allows for the resize
    // arriving as an event.
    frame->resize(700, 500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminalText() == "*** Disconnected ***"; }));
}

TEST_F(TtyDockingBarTest, RetryAfterAFailedConnectAsksForTheConnectionSettings) {
    settings::setPortDevice(1, QStringLiteral("/nonexistent/ttyBoard"));
    prompts.answers = {QMessageBox::Retry};
    // The bar is never docked or shown here; wait() can catch the signal only because it comes
    // after the constructor returns.
    frame = std::make_unique<QMainWindow>();
    bar = new TtyDockingBar(frame.get());
    QSignalSpy wanted(bar, &TtyDockingBar::connectionSettingsWanted);
    ASSERT_TRUE(wanted.wait(2000));
}

TEST_F(TtyDockingBarTest, ReconnectToTheSamePortKeepsTheTextWithoutAsking) {
    TtyDockingBar& tty = openFrame();
    board.send("hello");
    ASSERT_TRUE(waitForTerminal("hello"));
    // The stored port equals the open one, so reconnect keeps the connection and the received
    // text.
    settings::kPort.write(1);  // as the connection dialog stores it
    EXPECT_EQ(tty.reconnect(), 1);
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(terminalText(), "hello");
    QTest::keyClicks(tty.terminal(), "k");
    EXPECT_TRUE(boardReceived("k"));
}

TEST_F(TtyDockingBarTest, ReconnectToAnotherPortAsksFirst) {
    // A second simulated board becomes port 2's device, so switching ports can be seen by which
    // board gets the typed bytes.
    boardsim::BoardSim second;
    second.start();
    settings::setPortDevice(2, QString::fromStdString(second.device_path()));
    TtyDockingBar& tty = openFrame();
    settings::kPort.write(2);

    // Cancel to the close prompt leaves port 1 open and still taking typed bytes.
    prompts.answers = {QMessageBox::Cancel};
    EXPECT_EQ(tty.reconnect(), 1);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].caption, "Pellam");
    EXPECT_EQ(prompts.asked[0].text,
              "Close current connection ?\n\nNote: closing current connection\nwill clear the "
              "TTY buffer.\n");
    EXPECT_EQ(SarnGetPort(), 1);  // the old connection stays
    QTest::keyClicks(tty.terminal(), "a");
    EXPECT_TRUE(boardReceived("a"));

    // Ok closes port 1 and opens port 2, so the next key reaches the second board.
    prompts.answers = {QMessageBox::Ok};
    EXPECT_EQ(tty.reconnect(), 1);
    EXPECT_EQ(SarnGetPort(), 2);
    QTest::keyClicks(tty.terminal(), "b");
    EXPECT_TRUE(second.wait_for_received("b", std::chrono::seconds(5)));
    // Closed while the second board still runs; TearDown would close the frame only after that
    // local board is gone.
    closeFrame();
    second.stop();
}

// Characters are counted as the bytes came: a CR LF pair is two.
TEST_F(TtyDockingBarTest, AFullTerminalDropsItsOldest4095CharactersBeforeAppending) {
    TtyDockingBar& tty = openFrame();
    // Both patterns are 13 bytes, one without line ends and one ending in CR LF, so the count by
    // bytes is checked both ways.
    for (const char* line : {"abcdefghijklm", "0123456789a\r\n"}) {
        QByteArray text;
        while (text.size() < 16385)
            text.append(line);
        // Exactly 16385 bytes, one more than 16384, so the next append must trim.
        text.truncate(16385);
        tty.terminal()->clearTerminal();
        tty.terminal()->appendBytes(text);
        tty.terminal()->refreshDisplay();  // the oldest then go from the screen
        EXPECT_EQ(tty.terminal()->characterCount(), 16385) << line;
        tty.appendText("!");
        // 16385 - 4095 = 12290 characters kept, plus the appended "!" makes 12291.
        EXPECT_EQ(tty.terminal()->characterCount(), 16385 - 4095 + 1) << line;
        // 4095 is 315 × 13, so the cut falls on a pattern boundary and never splits a CR LF pair;
        // the rest decodes as the terminal shows it.
        EXPECT_EQ(terminalText(), TerminalText().decode(text.mid(4095)) + "!") << line;
    }
    tty.terminal()->clearTerminal();
    tty.terminal()->appendBytes(QByteArray(16384, 'x'));
    // 16384 plus the "!" gives 16385.
    tty.appendText("!");  // 16384 is not more than the limit: nothing dropped
    EXPECT_EQ(tty.terminal()->characterCount(), 16385);
}

TEST_F(TtyDockingBarTest, CutCopiesAndKeepsTheText) {
    TtyDockingBar& tty = openFrame();
    tty.appendText("keep me");
    tty.terminal()->refreshDisplay();
    tty.terminal()->selectAll();
    // Cut only copies here: the terminal text stays and the clipboard gets the selection.
    tty.terminal()->cut();
    EXPECT_EQ(terminalText(), "keep me");
    EXPECT_EQ(QApplication::clipboard()->text(), "keep me");
}

TEST_F(TtyDockingBarTest, FontAndColoursSurviveARestart) {
    // Height, weight and italic are changed from the default, so a restored default font could not
    // pass as the chosen one.
    LogFont chosen = LogFont::defaultTerminalFont();
    chosen.height = -16;
    chosen.weight = 400;
    chosen.italic = 1;
    {
        TtyDockingBar& tty = openFrame();
        tty.setLogFont(chosen);
        tty.setTextColor(0x0000FF);
        tty.setBackgroundColor(0xFFFFFF);
        EXPECT_TRUE(tty.terminal()->font().italic());
        closeFrame();
    }
    // The new window reads the font and colours that closing the first one stored.
    TtyDockingBar& again = openFrame();
    EXPECT_EQ(again.logFont(), chosen);
    EXPECT_EQ(again.textColor(), 0x0000FF);
    EXPECT_EQ(again.backgroundColor(), 0xFFFFFF);
    EXPECT_EQ(again.terminal()->palette().color(QPalette::Base), QColor(255, 255, 255));

    // After "Default Settings" cleared the flag, closing stores nothing.
    again.setTextColor(0x123456);
    again.setSaveSettings(false);
    closeFrame();
    // readOr(-1) gives -1 when nothing is stored, so this checks that the earlier value stays and
    // that 0x123456 was not written.
    EXPECT_EQ(settings::kFontColor.readOr(-1), 0x0000FF);
}

}  // namespace
}  // namespace board_test
