// monitor_test.cpp - the simulated board's boot loader and monitor seen from
// the line: handshake, uploads, commands, records and the memory image.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "board_sim.h"
#include "host_line.h"

namespace boardsim {
namespace {

using host::HostLine;
using host::talk;
using host::wire_record;

// A board brought up to its monitor: handshake, script and monitor image.
class MonitorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        board_.start();
        line_ = std::make_unique<HostLine>(board_.device_path());
        line_->write(std::string(1, '\0'));
        ASSERT_EQ(line_->read_until("\xC5"), "\xC5");
        line_->write(kScript);
        ASSERT_EQ(line_->read_until("#"), "#");
        line_->write(kMonitor);
        ASSERT_EQ(line_->read_until(">"), ">");
        ASSERT_EQ(board_.mode(), Mode::Monitor);
    }

    // Waits until the board has taken a rate command with that code.
    bool rate_becomes(unsigned code) const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (board_.rate_code() != code) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Raw uploads may hold any byte, 0x00 and CR included.
    const std::string kScript = std::string("scr\0ipt\r\n\xFF", 11);
    const std::string kMonitor = std::string("\0mon\0", 5);
    BoardSim board_;
    std::unique_ptr<HostLine> line_;
};

TEST_F(MonitorTest, KeepsUploadsByteForByte) {
    EXPECT_EQ(board_.script(), kScript);
    EXPECT_EQ(board_.monitor_image(), kMonitor);
}

TEST_F(MonitorTest, AnswersCommands) {
    // CR brings the banner; 'D' CR opens a download and the next CR closes it
    // silently; 'G' takes two address bytes (0x00 among them) and answers.
    line_->write("\r");
    EXPECT_EQ(line_->read_until("vantle\r\n"), "\r\nvantle\r\n");
    line_->write(std::string("D\r\rG\xC0\x00", 6));
    EXPECT_EQ(line_->read_until("16"), "16");
    line_->write("g");
    EXPECT_EQ(line_->read_until(">"), "\r\n>");
    EXPECT_EQ(board_.mode(), Mode::Interpreter);
}

TEST_F(MonitorTest, NulResetsTheBoardIntoItsLoader) {
    line_->write(std::string(1, '\0'));
    EXPECT_EQ(line_->read_until("\xC5"), "\xC5");
    EXPECT_EQ(board_.mode(), Mode::LoadingScript);
}

// The host follows each rate change, as it must once the board has taken it.
TEST_F(MonitorTest, BaudCommandSetsTheRate) {
    struct {
        const char* command;
        unsigned code;
        unsigned bps;
    } cases[] = {{"B1\r", 1, 115200},
                 {"B7\r", 7, 16457},
                 {"BB\r", 11, 10473},
                 {"BC\r", 12, 9600},
                 {"BDAC0\r", 0xDAC0, 56000}};
    EXPECT_EQ(board_.rate_code(), 6u);
    for (const auto& c : cases) {
        line_->write(c.command);
        ASSERT_TRUE(rate_becomes(c.code)) << c.command;
        EXPECT_EQ(board_.rate_bps(), c.bps) << c.command;
        line_->set_rate(static_cast<int>(c.bps));
        line_->write("\r");
        EXPECT_EQ(line_->read_until("vantle\r\n"), "\r\nvantle\r\n") << c.command;
    }
    EXPECT_EQ(board_.rate_mismatches(), 0u);
}

// A host that misses the rate change talks garbage to the board. A reset
// still comes through, and the board then takes any rate again.
TEST_F(MonitorTest, AfterARateChangeAHostAtAnotherRateIsNotUnderstood) {
    line_->set_rate(19200);
    line_->write("B1\r");
    ASSERT_TRUE(rate_becomes(1));
    EXPECT_EQ(talk(*line_, "\r"), "");
    EXPECT_EQ(board_.rate_mismatches(), 1u);
    line_->set_rate(115200);
    EXPECT_EQ(talk(*line_, "\r"), "\r\nvantle\r\n");
    line_->set_rate(19200);
    EXPECT_EQ(talk(*line_, std::string(1, '\0')), "\xC5");
    EXPECT_EQ(talk(*line_, "s"), "#");  // the script, ended by the quiet line
    EXPECT_EQ(board_.rate_mismatches(), 1u);
}

TEST_F(MonitorTest, UnfinishedBaudCommandGivesWayToAReset) {
    line_->write(std::string("B5\0", 3));
    EXPECT_EQ(line_->read_until("\xC5"), "\xC5");
    EXPECT_EQ(board_.rate_code(), 6u);
}

// The loaders take uploads of the sizes they know however the host splits
// its writes, also with pauses longer than the quiet-line fallback.
TEST(LoaderTest, EndsUploadsAtTheirSizesWhateverThePauses) {
    host::OpenBoard open;
    open.board.set_upload_sizes(6, 3);
    HostLine& line = *open.line;
    EXPECT_EQ(talk(line, std::string(1, '\0')), "\xC5");
    EXPECT_EQ(talk(line, "scr"), "");  // talk() listens longer than the stage gap
    EXPECT_EQ(talk(line, "ipt"), "#");
    EXPECT_EQ(talk(line, "m"), "");
    EXPECT_EQ(talk(line, "on"), ">");
    EXPECT_EQ(open.board.script(), "script");
    EXPECT_EQ(open.board.monitor_image(), "mon");
}

TEST_F(MonitorTest, UnfinishedRecordIsDroppedOnAQuietLine) {
    std::string record = wire_record(':', 0, 0x0010, {1, 2, 3});
    line_->write(record.substr(0, 4));
    EXPECT_EQ(line_->read_quiet(), "");  // longer than the stage gap
    line_->write(record);
    EXPECT_EQ(line_->read_until("."), ".");
    EXPECT_EQ(board_.records_received(), 1u);
    EXPECT_EQ(board_.record_markers(), ":");
    EXPECT_EQ(board_.memory(),
              (std::map<std::uint32_t, std::uint8_t>{{0x10, 1}, {0x11, 2}, {0x12, 3}}));
}

struct RecordCase {
    const char* name;
    std::vector<std::string> records;
    std::map<std::uint32_t, std::uint8_t> memory;
    std::size_t checksum_failures;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RecordCase& c, std::ostream* out) {
    *out << c.name;
}

class RecordTest : public MonitorTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordTest, DecodesIntoMemory) {
    const RecordCase& c = GetParam();
    std::string wire = "D\r";
    std::string markers;
    for (const std::string& record : c.records) {
        wire += record;
        markers += record[0];
    }
    line_->write(wire + "\r");
    std::string acks(c.records.size(), '.');
    EXPECT_EQ(line_->read_until(acks), acks);
    EXPECT_EQ(board_.memory(), c.memory);
    EXPECT_EQ(board_.checksum_failures(), c.checksum_failures);
    EXPECT_EQ(board_.records_received(), c.records.size());
    EXPECT_EQ(board_.record_markers(), markers);
}

INSTANTIATE_TEST_SUITE_P(
    Records, RecordTest,
    ::testing::Values(
        // Data bytes that look like commands (0x00, CR, markers) stay data.
        RecordCase{
            "DataAtItsAddress",
            {wire_record('=', 0, 0x0100, {0x00, 0x0D, 0x3A}), wire_record(':', 0, 0xFFFF, {0x44})},
            {{0x100, 0x00}, {0x101, 0x0D}, {0x102, 0x3A}, {0xFFFF, 0x44}},
            0},
        RecordCase{"LinearBase",
                   {wire_record(':', 4, 0, {0x00, 0x01}), wire_record(':', 0, 0x0010, {9})},
                   {{0x10010, 9}},
                   0},
        RecordCase{"SegmentBase",
                   {wire_record(':', 2, 0, {0x10, 0x00}), wire_record(':', 0, 0x0002, {7})},
                   {{0x10002, 7}},
                   0},
        RecordCase{"BadChecksumIsNotStored",
                   {wire_record('=', 0, 0x0200, {1, 2}, true), wire_record('=', 0, 0x0300, {3})},
                   {{0x300, 3}},
                   1},
        RecordCase{"EndOfFileStoresNothing", {wire_record(':', 1, 0, {})}, {}, 0}),
    [](const auto& info) { return info.param.name; });

TEST(MonitorSizes, KnownSizesEndUploadsWithoutWaitingForQuiet) {
    // The stage gap is far longer than the test's waits: only the sizes can
    // end the uploads here.
    BoardSim board({.stage_gap = std::chrono::hours(1), .script_size = 3, .monitor_size = 2});
    board.start();
    HostLine line(board.device_path());
    line.write(std::string("\0abc", 4));
    EXPECT_EQ(line.read_until("#"), "\xC5#");
    line.write("xy");
    EXPECT_EQ(line.read_until(">"), ">");
    EXPECT_EQ(board.script(), "abc");
    EXPECT_EQ(board.monitor_image(), "xy");
}

}  // namespace
}  // namespace boardsim
