// hex_channel_test.cpp - the hex message queue as a client reads it: the
// 256-message limit, buffer sizes, typed peek and get, waits, and the two
// exchanges that swallow the board's echo.
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "link_fixture.h"
#include "platform/clock.h"

namespace sarntest {
namespace {

using namespace std::chrono_literals;

std::string frame(std::uint8_t type, std::vector<std::uint8_t> data = {}) {
    return boardsim::make_hex_frame(type, data);
}

// Sends bytes from the board after a pause, while the caller waits.
class LateSender {
  public:
    LateSender(boardsim::BoardSim& board, std::string bytes)
        : thread_([&board, bytes] {
              std::this_thread::sleep_for(100ms);
              board.send(bytes);
          }) {}
    ~LateSender() { thread_.join(); }

  private:
    std::thread thread_;
};

class HexChannelTest : public LinkTest {
  protected:
    void SetUp() override {
        LinkTest::SetUp();
        SarnRegisterHexMsgNotifyWindow(hex.id());
        connect();
    }
    // Sends frames and waits until the last one is queued.
    void queueFrames(const std::vector<std::string>& frames) {
        std::string bytes;
        for (const std::string& f : frames)
            bytes += f;
        int types = SarnGetHexMsgCountOfType(0xEE);
        board.send(bytes + frame(0xEE));
        ASSERT_TRUE(pumpUntil([&] { return SarnGetHexMsgCountOfType(0xEE) > types; }));
        char end[64];
        ASSERT_EQ(SarnGetNextHexMsgOfType(0xEE, end, sizeof end, 0), 1);
    }
    std::string next(bool remove, int type = -2, unsigned int size = 256) {
        std::vector<char> buffer(size, 'x');
        int got = type == -2
                      ? (remove ? SarnGetNextHexMsg : SarnPeekNextHexMsg)(buffer.data(), size, 0)
                      : (remove ? SarnGetNextHexMsgOfType : SarnPeekNextHexMsgOfType)(
                            type, buffer.data(), size, 0);
        return got == 1 ? std::string(buffer.data()) : "(none)";
    }

    RecordingWindow hex;
};

TEST_F(HexChannelTest, The257thFramePushesOutTheOldest) {
    std::vector<std::string> frames;
    for (int i = 0; i < 256; ++i)
        frames.push_back(
            frame(1, {static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)}));
    queueFrames(frames);                   // 256 frames and the end marker
    EXPECT_EQ(SarnGetHexMsgCount(), 255);  // the marker was taken again
    EXPECT_EQ(next(false), frames[1]);
    EXPECT_EQ(SarnFlushHexMsgs(), 255);
    EXPECT_EQ(SarnFlushHexMsgs(), 0);
}

// A message of 40 characters needs a buffer of 41; a get that fails on a
// small buffer still takes the message.
TEST_F(HexChannelTest, BufferMustHoldTheTerminatingZero) {
    std::string forty = frame(7, std::vector<std::uint8_t>(15, 0x42));
    ASSERT_EQ(forty.size(), 40u);
    queueFrames({forty, forty});
    struct Case {
        bool remove;
        unsigned int size;
        std::string result;
        int left;
    };
    const Case cases[] = {
        {false, 40, "(none)", 2}, {false, 41, forty, 2},   {true, 40, "(none)", 1},
        {true, 41, forty, 0},     {true, 41, "(none)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.remove << " " << c.size);
        EXPECT_EQ(next(c.remove, -2, c.size), c.result);
        EXPECT_EQ(SarnGetHexMsgCount(), c.left);
    }
}

TEST_F(HexChannelTest, TypedPeekAndGetFindTheOldestOfTheirType) {
    std::string a = frame(3, {1}), b = frame(5, {2}), zero = frame(0, {3}), c = frame(3, {4});
    queueFrames({a, b, zero, c});
    EXPECT_EQ(SarnGetHexMsgCountOfType(3), 2);
    EXPECT_EQ(SarnGetHexMsgCountOfType(0), 1);
    EXPECT_EQ(SarnGetHexMsgCountOfType(9), 0);
    EXPECT_EQ(next(false, 0), zero);
    EXPECT_EQ(SarnGetHexMsgCount(), 4);
    EXPECT_EQ(next(true, 0), zero);
    EXPECT_EQ(next(true, 0), "(none)");
    EXPECT_EQ(next(false), a);
    EXPECT_EQ(next(true, 3), a);
    EXPECT_EQ(next(true, 3), c);
    EXPECT_EQ(next(true), b);
    EXPECT_EQ(SarnGetHexMsgCount(), 0);
}

TEST_F(HexChannelTest, EmptyQueueWithoutTimeOutAndNullBuffers) {
    char buffer[64];
    EXPECT_EQ(SarnGetNextHexMsg(buffer, sizeof buffer, 0), 0);
    EXPECT_EQ(SarnPeekNextHexMsg(buffer, sizeof buffer, 0), 0);
    EXPECT_EQ(SarnGetNextHexMsgOfType(1, buffer, sizeof buffer, 0), 0);
    queueFrames({frame(1)});
    EXPECT_EQ(SarnGetNextHexMsg(nullptr, 64, 0), 0);
    EXPECT_EQ(SarnPeekNextHexMsgOfType(1, nullptr, 64, 0), 0);
    EXPECT_EQ(SarnGetHexMsgCount(), 1);
}

// A wait for a message handles the caller's messages and keeps the
// hex-message notification quiet for the frame it is waiting for.
TEST_F(HexChannelTest, WaitingGetTakesAFrameThatArrivesLater) {
    RecordingWindow other;
    tvk::postMessage(other.id(), 0x1234, 0, 0);
    std::string expected = frame(4, {9, 8});
    char buffer[64];
    {
        LateSender sender(board, frame(2) + expected);
        EXPECT_EQ(SarnGetNextHexMsgOfType(4, buffer, sizeof buffer, 5000), 1);
    }
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_EQ(other.count(0x1234), 1);
    pumpPending();
    EXPECT_EQ(hex.count(SARN_DEFAULT_HEX_MSG), 0);
    EXPECT_EQ(SarnGetHexMsgCount(), 1);  // the type-2 frame stays
    // Outside a wait the notification is posted again.
    board.send(frame(6));
    EXPECT_TRUE(pumpUntil([&] { return hex.count(SARN_DEFAULT_HEX_MSG) > 0; }));
}

TEST_F(HexChannelTest, WaitingGetTimesOut) {
    char buffer[64];
    EXPECT_EQ(SarnGetNextHexMsg(buffer, sizeof buffer, 100), 0);
    EXPECT_EQ(SarnPeekNextHexMsgOfType(3, buffer, sizeof buffer, 100), 0);
}

// The command's echo is swallowed and the board's reply frame is taken.
TEST_F(HexChannelTest, CommandAndResponse) {
    std::string reply = frame(0x21, {0x55});
    char buffer[64];
    int result;
    {
        LateSender sender(board, reply);
        result = SarnHexMsgAndResponse(const_cast<char*>("PING"), buffer, sizeof buffer, 5000);
    }
    ASSERT_EQ(result, 1);
    EXPECT_EQ(std::string(buffer), reply);
    EXPECT_TRUE(board.wait_for_received("PING", 1s));
    // A message already queued is returned in place of the reply.
    queueFrames({frame(0x30)});
    EXPECT_EQ(SarnHexMsgAndResponse(const_cast<char*>("X"), buffer, sizeof buffer, 0), 1);
    EXPECT_EQ(std::string(buffer), frame(0x30));
}

TEST_F(LinkTest, CommandAndResponseWithoutHexWindowTimesOut) {
    connect();
    char buffer[64];
    board.send(boardsim::make_hex_frame(1, {}));
    EXPECT_EQ(SarnHexMsgAndResponse(const_cast<char*>("Q"), buffer, sizeof buffer, 200), 0);
    EXPECT_EQ(SarnGetHexMsgCount(), 0);
}

// The echo of the text is swallowed; what the board says after it reaches
// the text window with its notification. The echo is awaited only 10 ms a
// character, so on a starved machine it may come too late and show up as
// text; a few tries keep that from failing the test, while a library that
// never swallows fails every one.
TEST_F(LinkTest, SendWithoutEchoDeliversOnlyWhatFollows) {
    RecordingWindow text;
    SarnRegisterCharNotifyWindow(text.id());
    connect();
    std::string shown;
    for (int attempt = 0; attempt < 3 && shown != "\n>"; ++attempt) {
        SarnSendStrNoEcho(const_cast<char*>("10 PRINT\r"));
        shown = collectText(2);
        // A late echo is followed by the rest of the board's answer.
        if (shown != "\n>")
            shown += collectText(std::string("10 PRINT\r\n>").size() - shown.size());
    }
    EXPECT_EQ(shown, "\n>");
    EXPECT_TRUE(pumpUntil([&] { return text.count(SARN_DEFAULT_CHAR_MSG) > 0; }));
    EXPECT_EQ(board.program().at(10), "10 PRINT");
    SarnSendStrNoEcho(nullptr);
}

}  // namespace
}  // namespace sarntest
