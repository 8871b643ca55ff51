// main.cpp - the board-sim program: serves one simulated board on a
// pseudo-terminal until SIGINT or SIGTERM.
//
//   board-sim [--link PATH] [--handshake HEX] [--prompt CHAR]
//   board-sim --help | --version
//
// Prints the slave device path on the first line of its output; with --link
// it also makes PATH a symbolic link to that device and removes it at exit.
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "board_sim.h"

namespace {

struct Arguments {
    std::string link;
    boardsim::Options options;
};

[[noreturn]] void usage(const char* program, int status) {
    std::fprintf(status ? stderr : stdout,
                 "usage: %s [--link PATH] [--handshake HEX] [--prompt CHAR]\n", program);
    if (status == 0)
        std::fputs(
            "A simulated BASIC control board on a pseudo-terminal; prints the device\n"
            "and serves it until SIGINT or SIGTERM.\n"
            "  --link PATH      also make PATH a symbolic link to the device\n"
            "  --handshake HEX  the boot loader's answer to 0x00 (default C5)\n"
            "  --prompt CHAR    the interpreter's prompt (default >)\n"
            "  --help           show this help\n"
            "  --version        show the version\n",
            stdout);
    std::exit(status);
}

bool parse_handshake(const char* text, std::uint8_t& byte) {
    char* end = nullptr;
    unsigned long value = std::strtoul(text, &end, 16);
    if (end == text || *end != '\0' || value > 0xFF)
        return false;
    byte = static_cast<std::uint8_t>(value);
    return true;
}

Arguments parse_arguments(int argc, char** argv) {
    Arguments arguments;
    arguments.options.keep_log = false;  // a long-running board keeps no log
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--help" || option == "-h")
            usage(argv[0], 0);
        if (option == "--version") {
            std::printf("board-sim (Torvik) %s\n", TORVIK_VERSION);
            std::exit(0);
        }
        if (i + 1 >= argc)
            usage(argv[0], 2);
        const char* value = argv[++i];
        if (option == "--link") {
            arguments.link = value;
        } else if (option == "--handshake") {
            if (!parse_handshake(value, arguments.options.handshake))
                usage(argv[0], 2);
        } else if (option == "--prompt" && std::strlen(value) == 1) {
            arguments.options.prompt = value[0];
        } else {
            usage(argv[0], 2);
        }
    }
    return arguments;
}

// Points link at target, replacing an earlier symbolic link but never a file.
bool make_link(const std::string& link, const std::string& target) {
    char old[4096];
    if (::readlink(link.c_str(), old, sizeof old) >= 0)
        ::unlink(link.c_str());
    if (::symlink(target.c_str(), link.c_str()) == 0)
        return true;
    std::fprintf(stderr, "board-sim: cannot link %s: %s\n", link.c_str(), std::strerror(errno));
    return false;
}

// Removes the link only while it still points at our device.
void remove_link(const std::string& link, const std::string& target) {
    char old[4096];
    ssize_t length = ::readlink(link.c_str(), old, sizeof old - 1);
    if (length < 0)
        return;
    old[length] = '\0';
    if (target == old)
        ::unlink(link.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments = parse_arguments(argc, argv);

    // Block the stop signals before the board thread starts, so that only
    // sigwait below takes them.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    boardsim::BoardSim board(arguments.options);
    try {
        board.start();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "board-sim: %s\n", error.what());
        return 1;
    }
    std::string device = board.device_path();
    if (!arguments.link.empty() && !make_link(arguments.link, device))
        return 1;
    std::printf("%s\n", device.c_str());
    std::fflush(stdout);

    int signal_number = 0;
    sigwait(&stop_signals, &signal_number);
    board.stop();
    if (!arguments.link.empty())
        remove_link(arguments.link, device);
    return 0;
}
