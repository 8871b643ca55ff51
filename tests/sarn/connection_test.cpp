// connection_test.cpp - port and rate settings, connect and disconnect,
// sending, and the rate change announced to the monitor.
#include <string>

#include "link_fixture.h"
#include "platform/serial.h"

namespace sarntest {
namespace {

using namespace std::chrono_literals;

struct RateCase {
    int set;
    int reported;
};

// Codes and rates go in, the code (or a literal rate) comes back; a rate of
// the table maps to its code, which shows what each code stands for.
TEST(LinkSettings, BaudRateCodeTable) {
    const RateCase cases[] = {
        {1, 1},           {2, 2},           {7, 7},      {11, 11},       {12, 12},   {115200, 1},
        {57600, 2},       {38400, 3},       {28800, 4},  {23040, 5},     {19200, 6}, {16457, 7},
        {14400, 8},       {12800, 9},       {11520, 10}, {10473, 11},    {9600, 12}, {56000, 56000},
        {128000, 128000}, {256000, 256000}, {300, 300},  {16456, 16456},
    };
    for (const RateCase& c : cases) {
        SarnSetBaudRate(c.set);
        EXPECT_EQ(SarnGetBaudRate(), c.reported) << "set " << c.set;
    }
    SarnSetBaudRate(2);
}

TEST(LinkSettings, PortOutsideOneToFourIsIgnored) {
    SarnSetPort(3);
    for (int bad : {0, 5, -1, 256}) {
        SarnSetPort(bad);
        EXPECT_EQ(SarnGetPort(), 3) << bad;
    }
    SarnSetPort(2);
}

TEST_F(LinkTest, ConnectFailsOnMissingDevice) {
    tvk::setComPortDevice(kPort, "/dev/no-such-board");
    EXPECT_EQ(SarnConnect(), 0);
    EXPECT_EQ(SarnConnectStatus(), 0);
}

TEST_F(LinkTest, ConnectFailsOnPortHeldElsewhere) {
    tvk::SerialPort other;
    ASSERT_TRUE(other.open(board.device_path()));
    EXPECT_EQ(SarnConnect(), 0);
    EXPECT_EQ(SarnConnectStatus(), 0);
    other.close();
    EXPECT_EQ(SarnConnect(), 1);
}

TEST_F(LinkTest, ConnectWhileConnectedReconnects) {
    SarnSetCharNotifyMsg(SARN_DEFAULT_CHAR_MSG);
    RecordingWindow text;
    SarnRegisterCharNotifyWindow(text.id());
    connect();
    ASSERT_EQ(SarnConnect(), 1);
    EXPECT_EQ(SarnConnectStatus(), 1);
    // One receive thread only: every echoed byte arrives exactly once.
    SarnSendStr(const_cast<char*>("abc"));
    EXPECT_EQ(collectText(3), "abc");
    pumpUntil([] { return false; }, 100ms);
    EXPECT_EQ(takeText(), "");
}

TEST_F(LinkTest, SendsReachTheBoard) {
    connect();
    SarnSendChar('x');
    SarnSendStr(const_cast<char*>("yz"));
    unsigned char bytes[] = {'1', 0x00, '2'};
    SarnSendByteStr(bytes, 0);
    SarnSendStr(nullptr);
    SarnSendByteStr(nullptr, 5);
    SarnSendByteStr(bytes, 1);
    ASSERT_TRUE(board.wait_for_received("xyz1", 5s));
    EXPECT_EQ(board.received(), "xyz1");
}

TEST_F(LinkTest, SendWhileDisconnectedIsLost) {
    SarnSendStr(const_cast<char*>("lost"));
    connect();
    SarnSendChar('k');
    ASSERT_TRUE(board.wait_for_received("k", 5s));
    EXPECT_EQ(board.received(), "k");
}

TEST_F(LinkTest, DisconnectEndsTheConnectionDuringAFlood) {
    RecordingWindow raw;
    SarnRegisterRawCharNotifyWindow(raw.id());
    connect();
    board.send_flood(1 << 20);
    pumpUntil([&] { return SarnInBufferLevel() > 0; });
    SarnDisconnect();
    EXPECT_EQ(SarnConnectStatus(), 0);
    EXPECT_EQ(SarnInCharPending(), 0);
    // The port is free again: a new connection gets it.
    EXPECT_EQ(SarnConnect(), 1);
}

TEST_F(LinkTest, HungUpDeviceLosesSendsAndStillDisconnects) {
    RecordingWindow raw;
    SarnRegisterRawCharNotifyWindow(raw.id());
    connect();
    board.hang_up();
    SarnSendStr(const_cast<char*>("into the void"));
    EXPECT_EQ(SarnWaitFor('>', 0, 50), 1);
    SarnDisconnect();
    EXPECT_EQ(SarnConnectStatus(), 0);
}

TEST_F(LinkTest, RateChangeIsAnnouncedToTheMonitorThenApplied) {
    connect();
    SarnSetBaudRateAndNotifyMonitor(12);
    ASSERT_TRUE(board.wait_for_received("BC\r", 5s));
    EXPECT_EQ(board.received(), "BC\r");
    EXPECT_EQ(SarnConnectStatus(), 1);
    EXPECT_EQ(SarnGetBaudRate(), 12);
}

TEST_F(LinkTest, RateChangeWhileDisconnectedOnlyStoresTheRate) {
    SarnSetBaudRateAndNotifyMonitor(1);
    EXPECT_EQ(SarnGetBaudRate(), 1);
    EXPECT_EQ(SarnConnectStatus(), 0);
    connect();
    SarnSendChar('k');
    ASSERT_TRUE(board.wait_for_received("k", 5s));
    EXPECT_EQ(board.received(), "k");
}

TEST_F(LinkTest, NullAndZeroSizedReadOutsAreHarmless) {
    connect();
    unsigned char byte;
    EXPECT_EQ(SarnReadBlock(nullptr, 10), 0);
    EXPECT_EQ(SarnReadBlock(&byte, 0), 0);
    EXPECT_EQ(SarnGetRawCharBlock(nullptr, 10), 0);
    EXPECT_EQ(SarnGetRawCharBlock(&byte, 0), 0);
    EXPECT_EQ(SarnGetCharBlock(nullptr, 10), 0);
}

}  // namespace
}  // namespace sarntest

namespace sarntest {
namespace {

// A client that exits while connected (and receiving) must not crash at
// exit: the library ends its receive thread on the way out.
TEST(LinkAtExit, ExitWhileConnectedEndsCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            boardsim::BoardSim board;
            board.start();
            tvk::setComPortDevice(2, board.device_path());
            SarnSetPort(2);
            RecordingWindow* raw = new RecordingWindow;  // outlives main on purpose
            SarnRegisterRawCharNotifyWindow(raw->id());
            if (SarnConnect() != 1)
                std::exit(3);
            board.send_flood(1 << 16);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace sarntest
