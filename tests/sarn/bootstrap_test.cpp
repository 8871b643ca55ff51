// bootstrap_test.cpp - the full bootstrap against the simulated board:
// handshake, script, monitor, program image, start, and the switch back to
// the previous rate; and the ways it fails.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "monitor_fixture.h"

namespace sarntest {
namespace {

// The same handshake byte is passed to both bootstrap entry points.
constexpr char kHandshake = static_cast<char>(0xC5);
const std::string kScript = "boot script \x01\x7F\xFE";
const std::string kMonitor = "vantle monitor image";

class BootstrapTest : public MonitorTest {
  protected:
    void SetUp() override {
        MonitorTest::SetUp();
        // Tells the simulated board how many script and monitor bytes to expect.
        board.set_upload_sizes(kScript.size(), kMonitor.size());
        // The failure tests find these paths by their file-name endings and delete one of them.
        script = file("kbas_o.bin", kScript);
        monitor = file("kmon_o.bin", kMonitor);
        program = file("kgen.hex", hexFile(data, 16));
    }
    // true selects the entry point that switches back to the rate set before. false selects the X
    // variant, which VariantStaysAt19200 shows staying at rate code 6.
    int bootstrap(bool switchBack) {
        auto run = switchBack ? SarnBootstrapAndDownloadMonitor : SarnXBootstrapAndDownloadMonitor;
        return run(kHandshake, script, monitor, program);
    }
    // The reports shown, without the download's progress.
    std::vector<std::string> milestones() const {
        std::vector<std::string> shown;
        for (const std::string& text : reports.texts()) {
            if (!text.starts_with(" Downloading"))
                shown.push_back(text);
        }
        return shown;
    }
    // What the board received after the start command, once `expected` came
    // (the host's last bytes may still be on their way).
    std::string afterStart(const std::string& expected) const {
        // The start command is 'G' followed by two bytes. This waits up to five seconds for it and
        // the expected text, then returns what follows the last start. For example,
        // "…G\xC0\x00B2\r\r" gives "B2\r\r". If no start was received at all, the result is "(no
        // start)".
        const std::string start("G\xC0\x00", 3);
        board.wait_for_received(start + expected, std::chrono::seconds(5));
        std::string received = board.received();
        std::size_t at = received.rfind(start);
        return at == std::string::npos ? "(no start)" : received.substr(at + 3);
    }

    // 1000 pattern bytes; the board's memory must then map each address i to data[i].
    std::vector<std::uint8_t> data = patternBytes(1000);
    char* script = nullptr;
    char* monitor = nullptr;
    char* program = nullptr;
};

// Run twice: with the default rate, and with a literal rate that goes out
// as its full hexadecimal value.
TEST_F(BootstrapTest, FullBootstrapLoadsEverythingAndSwitchesBack) {
    // rateBefore is either a rate code or a literal rate. The command sent after the start encodes
    // it.
    struct Case {
        int rateBefore;
        const char* command;  // sent after the start, then CR
        int rateAfter;
    };
    // Code 2 goes out as "B2". The literal 56000 goes out as "BDAC0" because 56000 = 0xDAC0. In
    // both cases the rate afterwards equals the one before.
    const Case cases[] = {{2, "B2", 2}, {56000, "BDAC0", 56000}};
    std::map<std::uint32_t, std::uint8_t> expected;
    for (std::size_t i = 0; i < data.size(); ++i)
        expected[static_cast<std::uint32_t>(i)] = data[i];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Clearing the reports per case keeps the milestones to this run only.
        reports.clear();
        SarnSetBaudRate(c.rateBefore);
        // Not connected: the bootstrap connects by itself.
        ASSERT_EQ(bootstrap(true), 1);
        EXPECT_EQ(board.script(), kScript);
        EXPECT_EQ(board.monitor_image(), kMonitor);
        EXPECT_EQ(board.memory(), expected);
        EXPECT_EQ(board.checksum_failures(), 0u);
        EXPECT_EQ(board.record_markers().find('='), std::string::npos);
        EXPECT_EQ(afterStart(std::string(c.command) + "\r\r"), std::string(c.command) + "\r\r");
        EXPECT_EQ(board.rate_code(), static_cast<unsigned>(c.rateAfter));
        EXPECT_EQ(SarnGetBaudRate(), c.rateAfter);
        EXPECT_EQ(SarnConnectStatus(), 1);
        EXPECT_EQ(milestones(), (std::vector<std::string>{
                                    " Handshake byte received",
                                    " Bootstrap script sent successfully...",
                                    " Vantle sent successfully",
                                    " File downloaded successfully",
                                    " Bootstrap successful...",
                                    "  monitor ready...",
                                }));
        // Only the successful download beeps. None of the other milestones do.
        EXPECT_EQ(reports.beeps(), 1);  // the download's success only
        // Disconnects so that the next case again starts unconnected.
        SarnDisconnect();
    }
}

// The variant sends only a CR after the start and leaves both host and board at rate code 6.
TEST_F(BootstrapTest, VariantStaysAt19200) {
    ASSERT_EQ(bootstrap(false), 1);
    EXPECT_EQ(afterStart("\r"), "\r");
    EXPECT_EQ(SarnGetBaudRate(), 6);
    EXPECT_EQ(board.rate_code(), 6u);
    EXPECT_EQ(lastReport(), " monitor ready...");
}

// After a bootstrap the library delivers again: notifications on, buffers
// empty, records back to '='.
TEST_F(BootstrapTest, LeavesTheLinkReadyForTheTerminal) {
    // Checks three things after the bootstrap: the raw-character notification still arrives,
    // downloads work, and records end with '=' again.
    RecordingWindow raw;
    SarnRegisterRawCharNotifyWindow(raw.id());
    ASSERT_EQ(bootstrap(true), 1);
    EXPECT_EQ(SarnDownload(file("more.hex", hexFile(patternBytes(32), 16))), 1);
    EXPECT_TRUE(board.record_markers().ends_with("==="));
    // Drops raw characters and notifications from the bootstrap itself, so that only "hi" is
    // counted.
    takeRaw();
    raw.clear();
    board.send("hi");
    EXPECT_EQ(collectRaw(2), "hi");
    EXPECT_TRUE(pumpUntil([&] { return raw.count(SARN_DEFAULT_RAW_CHAR_MSG) > 0; }));
}

// One failure: the board faults to switch on, the file to delete, and the reports expected to end
// the run.
struct FailureCase {
    const char* name;
    boardsim::Faults faults;
    const char* missingFile;  // one of the three files removed, or null
    std::vector<std::string> lastReports;
};

// Makes gtest print a case by its name instead of its bytes.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class BootstrapFailureTest : public BootstrapTest,
                             public ::testing::WithParamInterface<FailureCase> {};

// Each failure ends with 0, its report last, and the link at 19200 once the
// bootstrap got as far as connecting at that rate.
TEST_P(BootstrapFailureTest, EndsWithItsReport) {
    // Deletes the file whose path ends with missingFile, if there is one, and remembers its path
    // for the expected report.
    const FailureCase& c = GetParam();
    board.set_faults(c.faults);
    std::string missing;
    for (const char* path : {script, monitor, program}) {
        if (c.missingFile && std::string(path).ends_with(c.missingFile)) {
            missing = path;
            std::filesystem::remove(missing);
        }
    }
    EXPECT_EQ(bootstrap(true), 0);
    std::vector<std::string> expected;
    for (const std::string& text : c.lastReports)
        expected.push_back(text == "open" ? " Cannot open file " + missing : text);
    std::vector<std::string> tail = milestones();
    // Keeps only the last expected.size() reports. If fewer were shown, all of them stay and the
    // comparison fails on size.
    tail.erase(tail.begin(), tail.end() - std::min(tail.size(), expected.size()));
    EXPECT_EQ(tail, expected);
    bool programMissing = c.missingFile && std::string(c.missingFile) == "kgen.hex";
    // With the program file missing, the run stops before anything is sent and the rate stays 2.
    // Every other failure leaves rate code 6.
    EXPECT_EQ(SarnGetBaudRate(), programMissing ? 2 : 6);
    if (programMissing) {
        EXPECT_EQ(board.received(), "");
    }
    // Without a handshake, the board received exactly two NUL bytes and nothing else.
    if (c.faults.no_handshake) {
        EXPECT_EQ(board.received(), std::string(2, '\0'));
    }
}

// Faults with one switch on.
boardsim::Faults only(bool boardsim::Faults::*fault) {
    // Sets one flag, chosen by pointer to member, on otherwise default Faults.
    boardsim::Faults faults;
    faults.*fault = true;
    return faults;
}

// The NoRecordAck case expects the run to time out right after the monitor was sent.
boardsim::Faults noRecordAck() {
    boardsim::Faults faults;
    faults.no_record_ack_from = 1;
    return faults;
}

// The name generator gives each instance its case name, such as
// Faults/BootstrapFailureTest.EndsWithItsReport/NoHandshake.
INSTANTIATE_TEST_SUITE_P(
    Faults, BootstrapFailureTest,
    ::testing::Values(FailureCase{"NoHandshake",
                                  only(&boardsim::Faults::no_handshake),
                                  nullptr,
                                  {" No handshake byte... Trying again...",
                                   " No handshake byte... Trying again...",
                                   " Handshake byte not received. RESET and try again"}},
                      FailureCase{"NoScriptAck",
                                  only(&boardsim::Faults::no_script_ack),
                                  nullptr,
                                  {" Handshake byte received",
                                   " Cannot send bootstrap script. RESET and try again"}},
                      FailureCase{"NoMonitorAck",
                                  only(&boardsim::Faults::no_monitor_ack),
                                  nullptr,
                                  {" Bootstrap script sent successfully...",
                                   " Cannot send vantle. RESET and try again"}},
                      FailureCase{"NoRecordAck",
                                  noRecordAck(),
                                  nullptr,
                                  {" Vantle sent successfully",
                                   " Timeout: Acknowledge not received! RESET and try again"}},
                      FailureCase{
                          "MissingScript", {}, "kbas_o.bin", {" Handshake byte received", "open"}},
                      FailureCase{"MissingMonitor", {}, "kmon_o.bin", {"open"}},
                      FailureCase{"MissingProgram", {}, "kgen.hex", {"open"}}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace
}  // namespace sarntest
