// monitor_fixture.cpp - the fixture of the download and bootstrap tests.
#include "monitor_fixture.h"

#include <thread>

namespace sarntest {

ReportWindow::ReportWindow() : handle_(tvk::registerWindow(&ReportWindow::handle, this)) {}

ReportWindow::~ReportWindow() {
    tvk::unregisterWindow(handle_);
}

int ReportWindow::count(const std::string& text) const {
    int n = 0;
    for (const std::string& t : texts_)
        n += t == text;
    return n;
}

std::intptr_t ReportWindow::handle(void* context, tvk::WindowHandle, unsigned int message,
                                   std::uintptr_t, std::intptr_t lparam) {
    auto* self = static_cast<ReportWindow*>(context);
    // A set-text message carries a C string in lparam, which is copied at once. The sleep holds
    // the library's call for showTime_; any other message counts as a beep.
    if (message == tvk::kMsgSetText) {
        self->texts_.emplace_back(reinterpret_cast<const char*>(lparam));
        std::this_thread::sleep_for(self->showTime_);
    } else
        ++self->beeps_;
    return 0;
}

std::string lastReport() {
    char buffer[256];
    // SarnGetLastReport is given no size, so the report must fit the 256-byte buffer.
    SarnGetLastReport(buffer);
    return buffer;
}

void MonitorTest::SetUp() {
    LinkTest::SetUp();
    // The report window is registered after the base reset and unregistered before it, in
    // TearDown.
    SarnSetReportWindow(reports.id());
}

void MonitorTest::TearDown() {
    SarnSetReportWindow(0);
    LinkTest::TearDown();
}

void MonitorTest::enterMonitor() {
    // With a raw window registered the board's answers stay in the ring
    // until the waits below take them, also when they come before the wait.
    RecordingWindow keeper;
    SarnRegisterRawCharNotifyWindow(keeper.id());
    connect();
    std::string script = "script";
    std::string monitor = "monitor";
    // The upload sizes match the strings sent. The board answers byte 0 with 0xC5, the script with
    // '#' and the monitor with '>'.
    board.set_upload_sizes(script.size(), monitor.size());
    SarnSendChar(0);
    ASSERT_EQ(SarnWaitFor(static_cast<char>(0xC5), 0, 5000), 0);
    SarnSendStr(script.data());
    ASSERT_EQ(SarnWaitFor('#', 0, 5000), 0);
    SarnSendStr(monitor.data());
    ASSERT_EQ(SarnWaitFor('>', 0, 5000), 0);
    SarnRegisterRawCharNotifyWindow(0);
    ASSERT_EQ(board.mode(), boardsim::Mode::Monitor);
    // Both the board's record of received bytes and the library's ring are emptied, so a test
    // starts from the monitor prompt with nothing left over.
    board.clear_received();
    takeRaw();
}

char* MonitorTest::file(const std::string& name, const std::string& content) {
    // A deque does not move earlier strings when one is appended, so each char* handed out stays
    // valid for as long as the fixture lives.
    paths_.push_back(scratch.write(name, content));
    return paths_.back().data();
}

}  // namespace sarntest
