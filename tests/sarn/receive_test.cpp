// receive_test.cpp - the receive thread's channels: raw characters through
// the ring, text through the splitter, and the read-outs.
#include <string>

#include "link_fixture.h"

namespace sarntest {
namespace {

using namespace std::chrono_literals;

constexpr unsigned int kHostRawMsg = 0x501;
constexpr int kRingCapacity = 16383;

std::string pattern(std::size_t n, char first = 'a') {
    std::string text(n, ' ');
    for (std::size_t i = 0; i < n; ++i)
        text[i] = static_cast<char>(first + i % 26);
    return text;
}

TEST_F(LinkTest, RawCharactersAreNotifiedAndKeptForTheHost) {
    RecordingWindow raw;
    SarnSetRawCharNotifyMsg(kHostRawMsg);
    SarnRegisterRawCharNotifyWindow(raw.id());
    connect();
    board.send("hello board");
    EXPECT_EQ(collectRaw(11), "hello board");
    // The notification is posted after its bytes reach the ring, so the
    // bytes can be taken before it arrives.
    EXPECT_TRUE(pumpUntil([&] { return raw.count(kHostRawMsg) >= 1; }));
    EXPECT_EQ(raw.messages().size(), static_cast<std::size_t>(raw.count(kHostRawMsg)));
    // Only the raw channel is registered: nothing reaches the text block.
    EXPECT_EQ(takeText(), "");
}

TEST_F(LinkTest, WithoutRawWindowTheRingIsEmptiedAfterEachChunk) {
    RecordingWindow text;
    SarnRegisterCharNotifyWindow(text.id());
    connect();
    board.send("some text");
    EXPECT_EQ(collectText(9), "some text");
    EXPECT_EQ(SarnInCharPending(), 0);
    EXPECT_EQ(SarnInBufferLevel(), 0);
}

TEST_F(LinkTest, RawMessageIdZeroPostsNothing) {
    RecordingWindow raw;
    RecordingWindow text;
    SarnSetRawCharNotifyMsg(0);
    SarnRegisterRawCharNotifyWindow(raw.id());
    SarnRegisterCharNotifyWindow(text.id());
    connect();
    board.send("quiet");
    EXPECT_EQ(collectText(5), "quiet");
    EXPECT_TRUE(raw.messages().empty());
    EXPECT_EQ(SarnInBufferLevel(), 0);
}

// The ring keeps 16383 unread bytes and drops the rest; the second round
// starts where the first one left the indexes, so it wraps.
TEST_F(LinkTest, RingHolds16383BytesAlsoWhenWrapped) {
    RecordingWindow raw;
    SarnRegisterRawCharNotifyWindow(raw.id());
    connect();
    for (char first : {'a', 'A'}) {
        std::string sent = pattern(kRingCapacity + 600, first);
        board.send(sent);
        ASSERT_TRUE(pumpUntil([] { return SarnInBufferLevel() == kRingCapacity; }));
        pumpUntil([] { return false; }, 200ms);  // the rest of the send arrives and is dropped
        EXPECT_EQ(SarnInBufferLevel(), kRingCapacity);
        EXPECT_EQ(SarnInCharPending(), 1);
        std::string got = takeRaw();
        EXPECT_EQ(got, sent.substr(0, kRingCapacity));
        // Bytes of the send still on their way land after the take; a marker
        // shows when the line is quiet, so the next round starts clean.
        board.send("#");
        std::string late;
        ASSERT_TRUE(pumpUntil([&] {
            late += takeRaw();
            return !late.empty() && late.back() == '#';
        }));
        EXPECT_LE(late.size(), 601u);
    }
}

TEST_F(LinkTest, TextBlockHandsOutItsFrontAndKeepsTheRest) {
    RecordingWindow text;
    SarnRegisterCharNotifyWindow(text.id());
    connect();
    std::string sent = pattern(25);
    board.send(sent);
    ASSERT_TRUE(pumpUntil([&] { return text.count(SARN_DEFAULT_CHAR_MSG) > 0; }));
    pumpUntil([] { return false; }, 100ms);
    char buffer[32] = {};
    ASSERT_EQ(SarnGetCharBlock(buffer, 10), 10);
    EXPECT_EQ(std::string(buffer, 10), sent.substr(0, 10));
    EXPECT_EQ(SarnGetCharBlock(buffer, sizeof buffer), 15);
    EXPECT_EQ(std::string(buffer, 15), sent.substr(10));
    EXPECT_EQ(SarnGetCharBlock(buffer, sizeof buffer), 0);
}

struct SplitCase {
    const char* name;
    std::vector<std::string> chunks;  // sent with a pause between them
    std::string text;                 // what reaches the text block
    std::vector<std::string> frames;  // what reaches the hex message queue
};

std::vector<std::string> takeFrames() {
    std::vector<std::string> frames;
    char buffer[256];
    while (SarnGetNextHexMsg(buffer, sizeof buffer, 0) == 1)
        frames.push_back(buffer);
    return frames;
}

// Frames are taken out of the text; anything that fails the frame rules ends
// up as text (abandoned) or nowhere (wrong length).
TEST_F(LinkTest, SplitterSeparatesFramesFromText) {
    const SplitCase cases[] = {
        {"plain text", {"just text\r\n"}, "just text\r\n", {}},
        {"accepted frame", {"a<000101ABCD>b"}, "ab", {"<000101ABCD>"}},
        {"no data bytes", {"<00000700>"}, "", {"<00000700>"}},
        {"two frames in a row", {"<00000700><00000800>"}, "", {"<00000700>", "<00000800>"}},
        {"too short, dropped", {"x<000101AB>y"}, "xy", {}},
        {"too long, dropped", {"<000101ABCDEF0>"}, "", {}},
        {"abandoned by a space", {"<00AB z"}, "<00AB z", {}},
        {"lower-case digit abandons", {"<0001ab>"}, "<0001ab>", {}},
        {"split across chunks", {"t<0001", "01ABCD>u"}, "tu", {"<000101ABCD>"}},
        {"abandoning '<' starts the next frame", {"<00<000101ABCD>"}, "<00", {"<000101ABCD>"}},
        {"too short to hold a length", {"<01>"}, "", {}},
    };
    RecordingWindow text;
    RecordingWindow hex;
    SarnRegisterCharNotifyWindow(text.id());
    SarnRegisterHexMsgNotifyWindow(hex.id());
    connect();
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        hex.clear();
        for (const std::string& chunk : c.chunks) {
            board.send(chunk);
            pumpUntil([] { return false; }, 30ms);
        }
        board.send("|");  // marks the end of the case in the text
        std::string got = collectText(c.text.size() + 1);
        EXPECT_EQ(got, c.text + "|");
        pumpPending();
        EXPECT_EQ(hex.count(SARN_DEFAULT_HEX_MSG) > 0, !c.frames.empty());
        EXPECT_EQ(takeFrames(), c.frames);
    }
}

// Without a hex-message window, accepted frames are not queued (and still
// kept out of the text).
TEST_F(LinkTest, FramesAreQueuedOnlyForARegisteredWindow) {
    RecordingWindow text;
    SarnRegisterCharNotifyWindow(text.id());
    connect();
    board.send("a<00000700>b");
    EXPECT_EQ(collectText(2), "ab");
    EXPECT_EQ(SarnGetHexMsgCount(), 0);
}

TEST_F(LinkTest, UnregisteredTextWindowGetsNothing) {
    RecordingWindow text;
    SarnRegisterCharNotifyWindow(text.id());
    connect();
    board.send("one");
    EXPECT_EQ(collectText(3), "one");
    // The text notification is queued before its text can be taken.
    pumpPending();
    text.clear();
    SarnRegisterCharNotifyWindow(0);
    RecordingWindow raw;  // keeps the bytes visible so we know they came
    SarnRegisterRawCharNotifyWindow(raw.id());
    board.send("two");
    EXPECT_EQ(collectRaw(3), "two");
    // The raw notification goes out after the text channel had its turn.
    ASSERT_TRUE(pumpUntil([&] { return raw.count(SARN_DEFAULT_RAW_CHAR_MSG) > 0; }));
    EXPECT_TRUE(text.messages().empty());
    EXPECT_EQ(takeText(), "");
}

}  // namespace
}  // namespace sarntest
