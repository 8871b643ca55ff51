// download_test.cpp - the block-wise and record-wise downloads against the
// board's monitor: blocks and acknowledgements, record markers, the memory
// image, missing and broken files, and the reports.
#include <map>
#include <string>
#include <vector>

#include "monitor_fixture.h"

namespace sarntest {
namespace {

constexpr const char* kSuccess = " File downloaded successfully";
constexpr const char* kTimeout = " Timeout: Acknowledge not received! RESET and try again";
const std::string kAbortRecord(":\x00\x00\x00\x01\xFF", 6);

// 34 records of 16 bytes, each 44 characters with its LF: blocks of 12, 12
// and 10 records (a block ends once 512 characters are consumed).
std::string thirtyFourRecords() {
    return hexFile(patternBytes(34 * 16), 16, "\n", false);
}

std::map<std::uint32_t, std::uint8_t> imageOf(const std::vector<std::uint8_t>& data) {
    std::map<std::uint32_t, std::uint8_t> image;
    for (std::size_t i = 0; i < data.size(); ++i)
        image[static_cast<std::uint32_t>(i)] = data[i];
    return image;
}

std::vector<std::string> progressReports(const ReportWindow& reports) {
    std::vector<std::string> progress;
    for (const std::string& text : reports.texts()) {
        if (text.starts_with(" Downloading"))
            progress.push_back(text);
    }
    return progress;
}

TEST_F(MonitorTest, DownloadSendsBlocksAndTheBoardStoresTheImage) {
    enterMonitor();
    std::vector<std::uint8_t> data = patternBytes(34 * 16);
    ASSERT_EQ(SarnDownload(file("p.hex", thirtyFourRecords())), 1);
    EXPECT_EQ(board.memory(), imageOf(data));
    EXPECT_EQ(board.records_received(), 34u);
    EXPECT_EQ(board.checksum_failures(), 0u);
    // Outside a bootstrap the records carry '='.
    EXPECT_EQ(board.record_markers(), std::string(34, '='));
    EXPECT_EQ(board.received().substr(0, 2), "D\r");
    EXPECT_EQ(board.received().back(), '\r');
    EXPECT_EQ(progressReports(reports),
              (std::vector<std::string>{" Downloading :  (35 % completed)",
                                        " Downloading :  (70 % completed)",
                                        " Downloading :  (100 % completed)"}));
    EXPECT_EQ(lastReport(), "File downloaded successfully");
}

// The board stops acknowledging from record k on. Blocks are 12, 12 and 10
// records; a '.' missing before the last block fails the download and sends
// the abort record, a '.' missing only in the last block does not.
TEST_F(MonitorTest, DownloadAcknowledgementsPerBlock) {
    struct Case {
        unsigned silentFrom;
        int result;
        std::size_t recordsOnWire;  // the abort record included
        const char* last;
    };
    const Case cases[] = {
        {2, 0, 12 + 1, kTimeout},   // missing in the first block
        {13, 0, 24 + 1, kTimeout},  // the second block gets none
        {25, 1, 34, kSuccess},      // the last block gets none: still fine
        {34, 1, 34, kSuccess},
    };
    enterMonitor();
    char* path = file("p.hex", thirtyFourRecords());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.silentFrom);
        std::size_t before = board.records_received();
        boardsim::Faults faults;
        faults.no_record_ack_from = static_cast<unsigned>(before) + c.silentFrom;
        board.set_faults(faults);
        board.clear_received();
        EXPECT_EQ(SarnDownload(path), c.result);
        if (c.result == 0) {
            EXPECT_TRUE(board.wait_for_received(kAbortRecord, std::chrono::seconds(5)));
        }
        EXPECT_EQ(board.records_received() - before, c.recordsOnWire);
        EXPECT_EQ(reports.texts().back(), c.last);
    }
}

TEST_F(MonitorTest, RecordWiseDownloadUsesColonsAndOneAckPerRecord) {
    enterMonitor();
    std::vector<std::uint8_t> data = patternBytes(300);
    ASSERT_EQ(DownloadHexRecords(file("p.hex", hexFile(data, 32))), 1);
    EXPECT_EQ(board.memory(), imageOf(data));
    EXPECT_EQ(board.record_markers(), std::string(10 + 1, ':'));
    // No 'D' command, no final CR.
    EXPECT_EQ(board.received().front(), ':');
    EXPECT_EQ(progressReports(reports).size(), 11u);
    EXPECT_EQ(lastReport(), "File downloaded successfully");

    board.clear_received();
    std::size_t before = board.records_received();
    boardsim::Faults faults;
    faults.no_record_ack_from = static_cast<unsigned>(before) + 3;
    board.set_faults(faults);
    EXPECT_EQ(DownloadHexRecords(file("p.hex", hexFile(data, 32))), 0);
    EXPECT_EQ(lastReport(), "Timeout: Acknowledge not received! RESET and try again");
    // Three records, then the abort record.
    EXPECT_TRUE(board.wait_for_received(kAbortRecord, std::chrono::seconds(5)));
    EXPECT_EQ(board.records_received() - before, 4u);
}

// A download leaves the switches as it found them: text sent by the board
// afterwards reaches the text window again, with its notification.
TEST_F(MonitorTest, DownloadRestoresDeliveryAfterwards) {
    RecordingWindow text;
    SarnRegisterCharNotifyWindow(text.id());
    enterMonitor();
    takeText();
    ASSERT_EQ(SarnDownload(file("p.hex", hexFile(patternBytes(64), 16))), 1);
    text.clear();
    board.send("after");
    EXPECT_EQ(collectText(5), "after");
    EXPECT_TRUE(pumpUntil([&] { return text.count(SARN_DEFAULT_CHAR_MSG) > 0; }));
}

// A board that chatters instead of acknowledging (half frames, a flood of
// text) costs the download no more than its time-out.
TEST_F(MonitorTest, ChatterInsteadOfAcknowledgementsFailsTheDownload) {
    RecordingWindow text;
    SarnRegisterCharNotifyWindow(text.id());
    enterMonitor();
    boardsim::Faults faults;
    faults.no_record_ack_from = static_cast<unsigned>(board.records_received()) + 1;
    board.set_faults(faults);
    board.send("<00AB <0001 half frames <");
    board.send_flood(256 * 1024);
    EXPECT_EQ(SarnDownload(file("p.hex", hexFile(patternBytes(640), 16))), 0);
    EXPECT_EQ(lastReport(), "Timeout: Acknowledge not received! RESET and try again");
}

// The board answers a record while the progress report is still being
// shown; with no raw window registered that '.' must still reach the wait.
TEST_F(MonitorTest, AnswersDuringASlowReportAreKept) {
    enterMonitor();
    reports.setShowTime(std::chrono::milliseconds(20));
    std::string text = hexFile(patternBytes(64), 16);
    EXPECT_EQ(DownloadHexRecords(file("p.hex", text)), 1);
    EXPECT_EQ(SarnDownload(file("p.hex", text)), 1);
}

// Files shorter than two bytes succeed without a record.
TEST_F(MonitorTest, TinyFilesSucceedWithoutRecords) {
    enterMonitor();
    for (const char* content : {"", "\n"}) {
        EXPECT_EQ(SarnDownload(file("tiny.hex", content)), 1);
        EXPECT_EQ(DownloadHexRecords(file("tiny.hex", content)), 1);
    }
    EXPECT_EQ(board.records_received(), 0u);
}

// A broken file is refused before anything goes out, with a report naming
// the line; the load's report and the download's own come with a beep.
TEST_F(MonitorTest, BrokenFilesAreRefusedBeforeSending) {
    const std::string good = hexRecord(0, 0, {1, 2, 3});
    const std::string longRecord = hexRecord(0, 0, std::vector<std::uint8_t>(75, 0xAA));
    struct Case {
        std::string content;
        std::string report;
    };
    const Case cases[] = {
        {"garbage\r\n" + good, "Text before the first record in line 1"},
        {good + "\r\n" + good + " \r\n", "Invalid character in line 2"},
        {good + "\n" + good + "G1\n", "Invalid character in line 2"},
        {good + "\r\r" + longRecord + "\r", "Record longer than 79 bytes in line 3"},
        {good + "\n" + good.substr(0, good.size() - 1) + "\n",
         "Odd number of hex digits in line 2"},
        {good + "\n:\n" + good, "Empty record in line 2"},
    };
    enterMonitor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        char* path = file("bad.hex", c.content);
        int beepsBefore = reports.beeps();
        EXPECT_EQ(SarnDownload(path), 0);
        EXPECT_EQ(lastReport(), c.report + " of file " + path);
        EXPECT_EQ(reports.beeps() - beepsBefore, 2);
        EXPECT_EQ(DownloadHexRecords(path), 0);
        EXPECT_EQ(lastReport(), c.report + " of file " + path);
    }
    EXPECT_EQ(board.received(), "");
}

// The longest record the buffer takes (79 bytes after the marker) is fine.
TEST_F(MonitorTest, LongestRecordGoesThrough) {
    enterMonitor();
    std::vector<std::uint8_t> data = patternBytes(74);  // 4 + 74 + checksum = 79 bytes
    ASSERT_EQ(DownloadHexRecords(file("long.hex", hexFile(data, 74))), 1);
    EXPECT_EQ(board.memory(), imageOf(data));
    EXPECT_EQ(board.checksum_failures(), 0u);
}

TEST_F(MonitorTest, MissingFileIsReportedTwiceWithBeeps) {
    enterMonitor();
    std::string path = scratch.path("absent.hex");
    EXPECT_EQ(SarnDownload(path.data()), 0);
    EXPECT_EQ(reports.count(" Cannot open file " + path), 2);
    EXPECT_EQ(reports.beeps(), 2);
    EXPECT_EQ(DownloadHexRecords(path.data()), 0);
    EXPECT_EQ(DownloadHexRecords(nullptr), 0);
    EXPECT_EQ(SarnDownload(scratch.path("").data()), 0);  // a folder is no file
    EXPECT_EQ(board.received(), "");

    // A report keeps its first 254 characters.
    std::string longPath = scratch.path(std::string(300, 'n'));
    EXPECT_EQ(SarnDownload(longPath.data()), 0);
    std::string expected = ("Cannot open file " + longPath).substr(0, 254);
    EXPECT_EQ(lastReport(), expected);
    EXPECT_EQ(reports.texts().back(), " " + expected);
}

// Without a report window nothing is shown and the last report stays.
TEST_F(MonitorTest, WithoutReportWindowTheLastReportStays) {
    enterMonitor();
    ASSERT_EQ(SarnDownload(file("p.hex", hexFile(patternBytes(16), 16))), 1);
    SarnSetReportWindow(0);
    std::size_t shown = reports.texts().size();
    EXPECT_EQ(SarnDownload(scratch.path("absent.hex").data()), 0);
    EXPECT_EQ(lastReport(), "File downloaded successfully");
    EXPECT_EQ(reports.texts().size(), shown);
    SarnGetLastReport(nullptr);
}

// A client that never connected: the download fails at its first
// acknowledgement, a file under two bytes still succeeds.
TEST(DownloadWithoutBoard, FailsAtTheFirstAcknowledgement) {
    resetLibrary();
    ScratchDir scratch;
    // More than one block: the first one's acknowledgements are missed.
    std::string path = scratch.write("p.hex", hexFile(patternBytes(640), 16));
    std::string empty = scratch.write("e.hex", "");
    EXPECT_EQ(SarnDownload(path.data()), 0);
    EXPECT_EQ(SarnDownload(empty.data()), 1);
}

}  // namespace
}  // namespace sarntest
