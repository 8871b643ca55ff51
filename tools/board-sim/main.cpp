// main.cpp - the board-sim program: serves one simulated board on a
// pseudo-terminal until SIGINT or SIGTERM.
//
//   board-sim [--link PATH] [--handshake HEX] [--prompt CHAR]
//             [--script-size N] [--monitor-size N] [--hex-every MS TYPE]
//   board-sim --help | --version
//
// Prints the slave device path on the first line of its output; with --link
// it also makes PATH a symbolic link to that device and removes it at exit.
// --script-size and --monitor-size tell the board's loaders the sizes of
// the bootstrap uploads. --hex-every sends a hex message frame of the given
// type (two hex digits) every MS milliseconds, its data a 16-bit sequence
// number, so the host's hex channel can be exercised from outside.
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "board_sim.h"

namespace {

struct HexFrames {
    long every_ms = 0;  // 0: none
    std::uint8_t type = 0;
};

struct Arguments {
    std::string link;
    boardsim::Options options;
    HexFrames hex;
};

[[noreturn]] void usage(const char* program, int status) {
    std::fprintf(status ? stderr : stdout,
                 "usage: %s [--link PATH] [--handshake HEX] [--prompt CHAR]\n"
                 "       [--script-size N] [--monitor-size N] [--hex-every MS TYPE]\n",
                 program);
    if (status == 0)
        std::fputs(
            "A simulated BASIC control board on a pseudo-terminal; prints the device\n"
            "and serves it until SIGINT or SIGTERM.\n"
            "  --link PATH          also make PATH a symbolic link to the device\n"
            "  --handshake HEX      the boot loader's answer to 0x00 (default C5)\n"
            "  --prompt CHAR        the interpreter's prompt (default >)\n"
            "  --script-size N      bytes of the bootstrap script upload\n"
            "  --monitor-size N     bytes of the monitor image upload\n"
            "  --hex-every MS TYPE  send a hex message frame of TYPE every MS ms\n"
            "  --help               show this help\n"
            "  --version            show the version\n",
            stdout);
    std::exit(status);
}

// A whole number in the given base, at most max.
template <typename Number>
bool parse_number(const char* text, int base, unsigned long max, Number& number) {
    char* end = nullptr;
    errno = 0;
    unsigned long value = std::strtoul(text, &end, base);
    if (end == text || *end != '\0' || *text == '-' || errno != 0 || value > max)
        return false;
    number = static_cast<Number>(value);
    return true;
}

Arguments parse_arguments(int argc, char** argv) {
    Arguments arguments;
    arguments.options.keep_log = false;  // a long-running board keeps no log
    boardsim::Options& options = arguments.options;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--help" || option == "-h")
            usage(argv[0], 0);
        if (option == "--version") {
            std::printf("board-sim (Torvik) %s\n", TORVIK_VERSION);
            std::exit(0);
        }
        int values = option == "--hex-every" ? 2 : 1;
        if (i + values >= argc)
            usage(argv[0], 2);
        const char* value = argv[++i];
        bool good = true;
        if (option == "--link") {
            arguments.link = value;
        } else if (option == "--handshake") {
            good = parse_number(value, 16, 0xFF, options.handshake);
        } else if (option == "--prompt") {
            good = std::strlen(value) == 1;
            options.prompt = value[0];
        } else if (option == "--script-size") {
            good = parse_number(value, 10, 1ul << 30, options.script_size);
        } else if (option == "--monitor-size") {
            good = parse_number(value, 10, 1ul << 30, options.monitor_size);
        } else if (option == "--hex-every") {
            good = parse_number(value, 10, 3'600'000, arguments.hex.every_ms) &&
                   arguments.hex.every_ms > 0 &&
                   parse_number(argv[++i], 16, 0xFF, arguments.hex.type);
        } else {
            good = false;
        }
        if (!good)
            usage(argv[0], 2);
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

// Waits for a stop signal; meanwhile sends the hex frames asked for.
void serve_until_stopped(boardsim::BoardSim& board, const sigset_t& stop_signals,
                         const HexFrames& hex) {
    if (hex.every_ms == 0) {
        int signal_number = 0;
        sigwait(&stop_signals, &signal_number);
        return;
    }
    const timespec period{hex.every_ms / 1000, hex.every_ms % 1000 * 1'000'000};
    for (std::uint16_t sequence = 0;; ++sequence) {
        int signal_number = sigtimedwait(&stop_signals, nullptr, &period);
        if (signal_number > 0)
            return;
        if (errno != EAGAIN)
            continue;  // interrupted: wait again
        const std::uint8_t data[] = {static_cast<std::uint8_t>(sequence >> 8),
                                     static_cast<std::uint8_t>(sequence & 0xFF)};
        board.send(boardsim::make_hex_frame(hex.type, data));
    }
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

    serve_until_stopped(board, stop_signals, arguments.hex);
    board.stop();
    if (!arguments.link.empty())
        remove_link(arguments.link, device);
    return 0;
}
