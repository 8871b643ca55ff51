// main.cpp - the board-sim program: serves one simulated board on a
// pseudo-terminal until SIGINT or SIGTERM; SIGUSR1 unplugs and replugs it.
//
//   board-sim [--link PATH] [--handshake HEX] [--prompt CHAR]
//             [--script-size N] [--monitor-size N] [--hex-every MS TYPE]
//   board-sim --help | --version
//
// Prints the slave device path on the first line of its output; with --link
// it also makes PATH a symbolic link to that device and removes it at exit.
// SIGUSR1 unplugs the board ("unplugged") and the next one plugs it in on a
// new device behind the same link (the new path is printed).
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
            "and serves it until SIGINT or SIGTERM. SIGUSR1 unplugs the board (the link\n"
            "goes, then the line) and the next SIGUSR1 plugs it in again on a new device\n"
            "behind the same link, printing that device.\n"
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

// Waits for a signal of the set and returns it; meanwhile sends the hex
// frames asked for.
int wait_for_signal(boardsim::BoardSim& board, const sigset_t& signals, const HexFrames& hex) {
    if (hex.every_ms == 0) {
        int signal_number = 0;
        sigwait(&signals, &signal_number);
        return signal_number;
    }
    const timespec period{hex.every_ms / 1000, hex.every_ms % 1000 * 1'000'000};
    for (std::uint16_t sequence = 0;; ++sequence) {
        int signal_number = sigtimedwait(&signals, nullptr, &period);
        if (signal_number > 0)
            return signal_number;
        if (errno != EAGAIN)
            continue;  // interrupted: wait again
        const std::uint8_t data[] = {static_cast<std::uint8_t>(sequence >> 8),
                                     static_cast<std::uint8_t>(sequence & 0xFF)};
        board.send(boardsim::make_hex_frame(hex.type, data));
    }
}

// The board on a line, its link made; prints the device. False on failure.
bool plug_in(boardsim::BoardSim& board, const std::string& link) {
    try {
        board.start();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "board-sim: %s\n", error.what());
        return false;
    }
    if (!link.empty() && !make_link(link, board.device_path()))
        return false;
    std::printf("%s\n", board.device_path().c_str());
    std::fflush(stdout);
    return true;
}

// As a USB adapter pulled out: the link goes, then the line.
void unplug(boardsim::BoardSim& board, const std::string& link) {
    const std::string device = board.device_path();
    if (!link.empty())
        remove_link(link, device);
    board.stop();
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments = parse_arguments(argc, argv);

    // Block the signals before the board thread starts, so that only the
    // wait below takes them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    boardsim::BoardSim board(arguments.options);
    if (!plug_in(board, arguments.link))
        return 1;
    // SIGUSR1 unplugs the board and the next one plugs it in again: a new
    // pseudo-terminal behind the same link, the stored program kept.
    bool plugged = true;
    while (wait_for_signal(board, signals, arguments.hex) == SIGUSR1) {
        if (plugged) {
            unplug(board, arguments.link);
            std::printf("unplugged\n");
            std::fflush(stdout);
        } else if (!plug_in(board, arguments.link)) {
            return 1;
        }
        plugged = !plugged;
    }
    if (plugged)
        unplug(board, arguments.link);
    return 0;
}
