// faults_test.cpp - the simulated board's switchable faults and line actions:
// lost, late and missing answers, floods, frames and a hang-up.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>

#include "board_sim.h"
#include "host_line.h"

namespace boardsim {
namespace {

using namespace std::chrono_literals;
using host::HostLine;
using host::talk;
using host::wire_record;

// Each test starts its own board and opens a host line on the board's device path. Faults are set
// afterwards, inside each test.
class FaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        board_.start();
        line_ = std::make_unique<HostLine>(board_.device_path());
    }
    BoardSim board_;
    std::unique_ptr<HostLine> line_;
};

// The typed line is still stored, without its carriage return, even though nothing comes back, not
// even LIST's listing.
TEST_F(FaultTest, NoEchoSilencesTheInterpreterButKeepsLines) {
    board_.set_faults({.no_echo = true});
    EXPECT_EQ(talk(*line_, "10 PRINT\rLIST\r"), "");
    EXPECT_EQ(board_.program().at(10), "10 PRINT");
}

// Every third byte sent is lost: of "abcdefg", the c and the f.
TEST_F(FaultTest, DropEveryKthByteSent) {
    board_.set_faults({.drop_every = 3});
    line_->write("abcdefg");
    EXPECT_EQ(line_->read_until("abdeg"), "abdeg");
}

// The board answers "\r" with "\r\n" and a ">" prompt. The whole reply arrives no sooner than
// kDelay after the write.
TEST_F(FaultTest, DelayedEchoArrivesLateAndInOrder) {
    constexpr auto kDelay = 150ms;
    board_.set_faults({.echo_delay = kDelay});
    auto start = std::chrono::steady_clock::now();
    line_->write("ab\r");
    EXPECT_EQ(line_->read_until("ab\r\n>"), "ab\r\n>");
    EXPECT_GE(std::chrono::steady_clock::now() - start, kDelay);
}

// The loop reads until it has the full size or the line goes quiet. The flood text holds no '<',
// '>' or '.'.
TEST_F(FaultTest, FloodSendsPlainTextOfTheGivenSize) {
    constexpr std::size_t kSize = 100000;
    board_.send_flood(kSize);
    std::string text;
    while (text.size() < kSize) {
        std::string more = line_->read_quiet();
        if (more.empty())
            break;
        text += more;
    }
    ASSERT_EQ(text.size(), kSize);
    EXPECT_EQ(text.find_first_of("<>.\0"), std::string::npos);
}

// The frame is 0001 for one data byte, type 12, data AB, and then 42: 0x01 + 0x12 + 0xAB = 0xBE,
// and 0x100 - 0xBE = 0x42.
TEST_F(FaultTest, SendPutsAFrameOnTheLine) {
    const std::array<std::uint8_t, 1> data = {0xAB};
    std::string frame = make_hex_frame(0x12, data);
    board_.send(frame);
    EXPECT_EQ(line_->read_until(">"), "<000112AB42>");
}

TEST_F(FaultTest, HangUpEndsTheLine) {
    board_.hang_up();
    // wait_hang_up returning true shows that the host side saw the line end.
    EXPECT_TRUE(line_->wait_hang_up());
    EXPECT_EQ(board_.mode(), Mode::HungUp);
    board_.hang_up();  // a second hang-up changes nothing
    board_.stop();
}

// Each loader fault withholds one answer; the board goes on regardless.
struct LoaderFaultCase {
    const char* name;
    Faults faults;
    std::string answers;  // to 0x00, script, monitor, then three records
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LoaderFaultCase& c, std::ostream* out) {
    *out << c.name;
}

class LoaderFaultTest : public FaultTest, public ::testing::WithParamInterface<LoaderFaultCase> {};

// A single NUL byte is the handshake. Each withheld answer leaves its character out. With
// no_record_ack_from = 2, only the first record gets its '.', so the count starts at 1.
TEST_P(LoaderFaultTest, WithholdsItsAnswer) {
    const LoaderFaultCase& c = GetParam();
    board_.set_faults(c.faults);
    std::string answers = talk(*line_, std::string(1, '\0'));
    answers += talk(*line_, "script");
    answers += talk(*line_, "monitor");
    std::string records;
    for (std::uint16_t address : {0, 1, 2})
        records += wire_record(':', 0, address, {0x55});
    answers += talk(*line_, records);
    EXPECT_EQ(answers, c.answers);
}

INSTANTIATE_TEST_SUITE_P(
    Loader, LoaderFaultTest,
    ::testing::Values(LoaderFaultCase{"None", {}, "\xC5#>..."},
                      // Without the handshake the loader takes no upload.
                      LoaderFaultCase{"NoHandshake", {.no_handshake = true}, ""},
                      LoaderFaultCase{"NoScriptAck", {.no_script_ack = true}, "\xC5>..."},
                      LoaderFaultCase{"NoMonitorAck", {.no_monitor_ack = true}, "\xC5#..."},
                      LoaderFaultCase{"NoRecordAckFromTwo", {.no_record_ack_from = 2}, "\xC5#>."}),
    [](const auto& info) { return info.param.name; });

TEST(HexFrame, HasTheLengthAndChecksumOfItsData) {
    struct {
        std::uint8_t type;
        std::vector<std::uint8_t> data;
        const char* frame;
    } cases[] = {
        {0x00, {}, "<00000000>"},
        {0x12, {0xAB}, "<000112AB42>"},
        {0xFF, {0x01, 0x02, 0x03}, "<0003FF010203F8>"},
    };
    // A frame is '<', four length digits, two type digits, 2N data digits, two checksum digits and
    // '>', which makes 2N + 10 characters. In the third case 0x00 + 0x03 + 0xFF + 1 + 2 + 3 =
    // 0x108, whose low byte 0x08 gives 0x100 - 0x08 = 0xF8.
    for (const auto& c : cases) {
        std::string frame = make_hex_frame(c.type, c.data);
        EXPECT_EQ(frame, c.frame);
        EXPECT_EQ(frame.size(), 2 * c.data.size() + 10);
    }
}

}  // namespace
}  // namespace boardsim
