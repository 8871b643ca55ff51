// program_test.cpp - the board-sim program: it prints its device, serves it
// through the link it was asked for, and removes the link when stopped.
#include <gtest/gtest.h>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host_line.h"

// posix_spawn receives this so the child runs with the test's environment.
extern char** environ;

namespace boardsim {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using host::HostLine;

// The program running in a child process, its output read through a pipe.
class Program {
  public:
    explicit Program(std::vector<std::string> arguments) {
        // The program path becomes argv[0]. The pointers in argv point into arguments, which lives
        // until the constructor returns, past the spawn.
        arguments.insert(arguments.begin(), BOARD_SIM_PROGRAM);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        int pipe_fds[2];
        if (::pipe(pipe_fds) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output goes to the pipe's write end, and the child drops the read
        // end.
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
        int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe_fds[1]);
        output_ = pipe_fds[0];
        if (failed)
            throw std::runtime_error("cannot start " BOARD_SIM_PROGRAM);
    }
    // A program not yet reaped by stop() is killed and reaped here, so no child outlives the test.
    ~Program() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(output_);
    }

    // The first line of output, without its line feed.
    std::string first_line() {
        std::string text;
        char c;
        pollfd fd{output_, POLLIN, 0};
        // Reads one byte at a time so nothing past the first line feed is taken. Each poll waits
        // up to 10 seconds, so a program that prints nothing yields an empty string.
        while (::poll(&fd, 1, 10000) > 0 && ::read(output_, &c, 1) == 1 && c != '\n')
            text += c;
        return text;
    }

    // Sends the signal (0: none) and returns the exit status, or -1 when
    // the program was killed.
    int stop(int signal_number) {
        ::kill(pid_, signal_number);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        // A program ended by a signal it did not handle gives -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
    int output_ = -1;
};

class ProgramTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        // The directory name carries the process id, so separate test processes do not share it.
        // Runs within one process recreate it, and TearDown removes it.
        dir_ = fs::temp_directory_path() / ("board-sim-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        link_ = dir_ / "board";
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    fs::path link_;
};

TEST_P(ProgramTest, ServesThroughItsLinkUntilStopped) {
    // A dangling link already sits at the path, and the program must replace it.
    fs::create_symlink("/nonexistent/stale-board", link_);  // left by an earlier run
    Program program({"--link", link_.string(), "--prompt", "]"});
    std::string device = program.first_line();
    ASSERT_EQ(device.rfind("/dev/pts/", 0), 0u) << device;
    EXPECT_EQ(fs::read_symlink(link_), device);
    {
        HostLine line(link_.string());
        line.write("\r");
        EXPECT_EQ(line.read_until("]"), "\r\n]");
    }
    // Exit status 0 after SIGINT or SIGTERM means the program caught the signal and ended
    // normally, removing the link.
    EXPECT_EQ(program.stop(GetParam()), 0);
    EXPECT_FALSE(fs::is_symlink(link_));
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramTest, ::testing::Values(SIGINT, SIGTERM));

TEST(ProgramArguments, RefusesWhatItCannotUse) {
    const std::vector<std::vector<std::string>> bad = {
        {"--prompt", "ab"},        {"--handshake", "1FF"},       {"--handshake", "zz"},
        {"--link"},                {"-x", "1"},                  {"--script-size", "-1"},
        {"--hex-every", "20"},     {"--hex-every", "0", "1F"},   {"--hex-every", "20", "100"}};
    for (const auto& arguments : bad) {
        Program program(arguments);
        // Every bad argument set must be refused before any device is printed, with exit status 2.
        EXPECT_EQ(program.first_line(), "") << "serves a board despite " << arguments[0];
        EXPECT_EQ(program.stop(0), 2) << arguments[0];
    }
}

// Frames of the type asked for, one per period, numbered in sequence.
TEST(ProgramHexFrames, SendsAFrameOfTheTypeEveryPeriod) {
    Program program({"--hex-every", "20", "1F"});
    HostLine line(program.first_line());
    std::string first = line.read_until(">");
    // The frame is taken from the last '<' in the text read up to the first '>'. Earlier output is
    // skipped.
    ASSERT_NE(first.rfind('<'), std::string::npos) << first;
    first = first.substr(first.rfind('<'));
    ASSERT_EQ(first.rfind("<00021F", 0), 0u) << first;
    auto frame = [](unsigned sequence) {
        const std::uint8_t data[] = {static_cast<std::uint8_t>(sequence >> 8),
                                     static_cast<std::uint8_t>(sequence & 0xFF)};
        return make_hex_frame(0x1F, data);
    };
    // The sequence is the four hex digits after the seven-character prefix. The lambda rebuilds
    // the frame with that sequence as two bytes, high byte first, so 0x0102 gives data {0x01,
    // 0x02}.
    unsigned sequence = static_cast<unsigned>(std::stoul(first.substr(7, 4), nullptr, 16));
    EXPECT_EQ(first, frame(sequence));
    // The next frame read must carry the next sequence number.
    EXPECT_EQ(line.read_until(">"), frame(sequence + 1));
    EXPECT_EQ(program.stop(SIGTERM), 0);
}

}  // namespace
}  // namespace boardsim
