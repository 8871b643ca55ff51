// device_return_test.cpp - the TTY window across an unplug: the simulated
// board behind by-id style links in a folder of the test's own vanishes (or
// hangs up) and comes back; the same identity is connected again, another
// one is not, also when it takes the device name the board had.
#include "tty_fixture.h"

#include <sarn.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace board_test {
namespace {

const QString kAdapterA = QStringLiteral("usb-Sim_Board_A1-if00-port0");
const QString kAdapterB = QStringLiteral("usb-Sim_Board_B7-if00-port0");

class DeviceReturnTest : public TtyFixture {
  protected:
    void SetUp() override {
        TtyFixture::SetUp();
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("by-id")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("dev")));
        ::setenv("TORVIK_SERIAL_BY_ID", byId("").toLocal8Bit().constData(), 1);
    }

    QString byId(const QString& name) const { return root.filePath("by-id/" + name); }
    QString dev(const QString& name) const { return root.filePath("dev/" + name); }

    static void link(const QString& target, const QString& path) {
        ASSERT_TRUE(QFile::link(target, path)) << path.toStdString();
    }
    static void unlink(const QString& path) { ASSERT_TRUE(QFile::remove(path)); }
    QString boardDevice() const { return QString::fromStdString(board.device_path()); }

    // The line goes as it does when a USB adapter is pulled out: its
    // links, then the device itself.
    void unplug(const QStringList& links) {
        for (const QString& path : links)
            unlink(path);
        board.stop();
    }

    bool disconnectedOnce() {
        return QTest::qWaitFor([&] { return bar->connected() == 0; }, 5000) &&
               waitForTerminal("*** Disconnected ***") &&
               terminalText().count("*** Disconnected ***") == 1;
    }

    // Gives the window's watch time to see the change, then tells whether it
    // connected again (the negative cases: a faulty window would have).
    bool reconnectedAfterAWhile() {
        QTest::qWait(500);
        return terminalText().contains("Reconnected");
    }

    bool talksToTheBoard() {
        board.clear_received();
        QTest::keyClicks(bar->terminal(), "print 7");
        return boardReceived("print 7");
    }

    QTemporaryDir root;
};

TEST_F(DeviceReturnTest, TheSameByIdNameIsConnectedAgainAnotherIsNot) {
    link(boardDevice(), byId(kAdapterA));
    settings::setPortDevice(1, byId(kAdapterA));
    openFrame();
    ASSERT_EQ(bar->connected(), 1);

    unplug({byId(kAdapterA)});
    ASSERT_TRUE(disconnectedOnce()) << terminalText().toStdString();
    EXPECT_EQ(SarnConnectStatus(), 0);

    board.start();  // another adapter
    link(boardDevice(), byId(kAdapterB));
    EXPECT_FALSE(reconnectedAfterAWhile());
    EXPECT_EQ(bar->connected(), 0);

    unplug({byId(kAdapterB)});
    board.start();  // the first adapter, on a new device
    link(boardDevice(), byId(kAdapterA));
    ASSERT_TRUE(waitForTerminal("Reconnected to " + byId(kAdapterA)))
        << terminalText().toStdString();
    EXPECT_EQ(bar->connected(), 1);
    EXPECT_EQ(terminalText().count("*** Disconnected ***"), 1);
    EXPECT_TRUE(talksToTheBoard());
}

TEST_F(DeviceReturnTest, AnotherAdapterUnderTheSameDeviceNameIsNotTakenForIt) {
    link(boardDevice(), dev("ttyUSB0"));
    link("../dev/ttyUSB0", byId(kAdapterA));
    settings::setPortDevice(1, dev("ttyUSB0"));  // the port names the node
    openFrame();
    ASSERT_EQ(bar->connected(), 1);

    unplug({byId(kAdapterA), dev("ttyUSB0")});
    ASSERT_TRUE(disconnectedOnce()) << terminalText().toStdString();

    board.start();  // adapter B is plugged in and gets ttyUSB0
    link(boardDevice(), dev("ttyUSB0"));
    link("../dev/ttyUSB0", byId(kAdapterB));
    EXPECT_FALSE(reconnectedAfterAWhile());

    unplug({byId(kAdapterB), dev("ttyUSB0")});
    board.start();  // adapter A comes back as ttyUSB1
    link(boardDevice(), dev("ttyUSB1"));
    link("../dev/ttyUSB1", byId(kAdapterA));
    ASSERT_TRUE(waitForTerminal("Reconnected to " + byId(kAdapterA)))
        << terminalText().toStdString();
    EXPECT_TRUE(talksToTheBoard());
}

TEST_F(DeviceReturnTest, ALineThatHangsUpBehindItsLinkIsClosedAndTakenBackOnItsReturn) {
    link(boardDevice(), byId(kAdapterA));
    settings::setPortDevice(1, byId(kAdapterA));
    openFrame();
    ASSERT_EQ(bar->connected(), 1);

    board.hang_up();  // the link stays where it was
    ASSERT_TRUE(disconnectedOnce()) << terminalText().toStdString();

    board.stop();
    board.start();
    unlink(byId(kAdapterA));
    link(boardDevice(), byId(kAdapterA));
    ASSERT_TRUE(waitForTerminal("Reconnected to " + byId(kAdapterA)))
        << terminalText().toStdString();
    EXPECT_TRUE(talksToTheBoard());
}

}  // namespace
}  // namespace board_test
