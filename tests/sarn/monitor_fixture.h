// monitor_fixture.h - a simulated board driven into its monitor, a report
// window that keeps every text the library shows, and a scratch folder for
// the files to send.
#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "hex_files.h"
#include "link_fixture.h"

namespace sarntest {

// A window whose text the library sets with its reports.
class ReportWindow {
  public:
    ReportWindow();
    ~ReportWindow();
    ReportWindow(const ReportWindow&) = delete;
    ReportWindow& operator=(const ReportWindow&) = delete;

    unsigned int id() const { return handle_; }
    // Every text set, in order (with the library's leading blank).
    const std::vector<std::string>& texts() const { return texts_; }
    int beeps() const { return beeps_; }
    int count(const std::string& text) const;
    // Each text set takes this long to show, like a window that repaints.
    void setShowTime(std::chrono::milliseconds time) { showTime_ = time; }
    void clear() {
        texts_.clear();
        beeps_ = 0;
    }

  private:
    static std::intptr_t handle(void* context, tvk::WindowHandle, unsigned int message,
                                std::uintptr_t wparam, std::intptr_t lparam);
    unsigned int handle_;
    std::vector<std::string> texts_;
    int beeps_ = 0;
    std::chrono::milliseconds showTime_{0};
};

std::string lastReport();

class MonitorTest : public LinkTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Connects and takes the board through handshake, script and monitor
    // with plain sends and waits, so downloads can be tested on their own.
    void enterMonitor();
    char* file(const std::string& name, const std::string& content);

    ReportWindow reports;
    ScratchDir scratch;

  private:
    std::deque<std::string> paths_;  // keeps the char* handed out valid
};

}  // namespace sarntest
