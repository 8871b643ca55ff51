// lifecycle_test.cpp - starting and stopping the simulated board, also with
// a blocked line and pending answers, and calls from several threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "board_sim.h"
#include "host_line.h"

namespace boardsim {
namespace {

using namespace std::chrono_literals;
using host::HostLine;

TEST(Lifecycle, StartsOnceAndStopsRepeatedly) {
    BoardSim board;
    EXPECT_EQ(board.device_path(), "");
    board.start();
    EXPECT_EQ(board.device_path().rfind("/dev/pts/", 0), 0u) << board.device_path();
    EXPECT_THROW(board.start(), std::logic_error);
    board.stop();
    board.stop();
}

TEST(Lifecycle, StopsWithALineThatTakesNothingAndAnswersPending) {
    // The host never reads: the flood fills the line and the board waits to
    // write; a delayed echo is still due. stop() must not wait for either.
    BoardSim board;
    board.start();
    HostLine line(board.device_path());
    board.set_faults({.echo_delay = std::chrono::hours(1)});
    line.write("abc");
    ASSERT_TRUE(board.wait_for_received("abc", 5s));
    board.send_flood(4 << 20);
    board.stop();
}

TEST(Lifecycle, ServesAgainAfterTheHostReopens) {
    BoardSim board;
    board.start();
    { HostLine first(board.device_path()); }
    HostLine second(board.device_path());
    second.write("\r");
    EXPECT_EQ(second.read_until(">"), "\r\n>");
}

TEST(Lifecycle, StartsAgainAfterStopOnANewLineWithItsProgramKept) {
    BoardSim board;
    board.start();
    {
        HostLine line(board.device_path());
        line.write("10 PRINT 1\r");
        line.read_until(">");
    }
    board.stop();  // unplugged
    board.start();
    HostLine line(board.device_path());
    line.write("LIST\r");
    EXPECT_EQ(line.read_until(">"), "LIST\r\n10 PRINT 1\r\n>");
}

TEST(Lifecycle, CallsFromOtherThreadsWhileTheLineIsBusy) {
    host::OpenBoard open;
    BoardSim& board = open.board;
    std::atomic<bool> done = false;
    std::thread observer([&] {
        while (!done) {
            board.set_faults({.drop_every = 0});
            (void)board.received();
            (void)board.program();
            (void)board.mode();
            board.send("");
        }
    });
    constexpr int kLines = 200;
    for (int number = 1; number <= kLines; ++number) {
        open.line->write(std::to_string(number) + " REM\r");
        open.line->read_until(">");
    }
    done = true;
    observer.join();
    EXPECT_EQ(board.program().size(), static_cast<std::size_t>(kLines));
}

}  // namespace
}  // namespace boardsim
