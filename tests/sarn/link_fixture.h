// link_fixture.h - a simulated board on COM2 and a message-recording window,
// shared by the serial library's tests.
//
// Every test starts disconnected, with no window registered, the default
// message ids, and empty read-outs; it leaves the library the same way, so
// the tests do not depend on their order.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board_sim.h"
#include "platform/winmsg.h"
#include "sarn.h"

namespace sarntest {

struct Received {
    unsigned int message;
    std::uintptr_t wparam;
};

// A window of the platform layer that keeps every message it gets.
class RecordingWindow {
  public:
    RecordingWindow() : handle_(tvk::registerWindow(&RecordingWindow::handle, this)) {}
    ~RecordingWindow() { tvk::unregisterWindow(handle_); }
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    unsigned int id() const { return handle_; }
    const std::vector<Received>& messages() const { return messages_; }
    int count(unsigned int message) const;
    void clear() { messages_.clear(); }
    // Called for each message after it is recorded.
    std::function<void(const Received&)> onMessage;

  private:
    static std::intptr_t handle(void* context, tvk::WindowHandle, unsigned int message,
                                std::uintptr_t wparam, std::intptr_t);
    unsigned int handle_;
    std::vector<Received> messages_;
};

// Handles this thread's messages until done() holds or timeout passes.
bool pumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));
// Handles the messages already queued for this thread.
void pumpPending();

// Everything left in the text block / receive ring, as a string.
std::string takeText();
std::string takeRaw();

class LinkTest : public ::testing::Test {
  protected:
    static constexpr int kPort = 2;

    void SetUp() override;
    void TearDown() override;
    // Connects to the board (asserting success).
    void connect();
    // Takes raw bytes until `expected` bytes came (or 5 s passed).
    std::string collectRaw(std::size_t expected);
    // Takes text until `expected` bytes came (or 5 s passed).
    std::string collectText(std::size_t expected);

    boardsim::BoardSim board;
};

// Resets the library's registrations, ids and read-outs.
void resetLibrary();

}  // namespace sarntest
