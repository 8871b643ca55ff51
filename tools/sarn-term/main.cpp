// main.cpp - sarn-term: a console terminal on the serial library.
//
//   sarn-term [--port N] [--device PATH] [--baud CODE-OR-RATE]
//   sarn-term --help | --version
//
// Connects to COM<N> (default 2; --device maps that port to a device path,
// e.g. the simulated board's), sends every key, and prints every byte the
// board sends. Ctrl-] or the end of input quits. With input from a pipe, line
// feeds go out as carriage returns (what the board's Enter is), and the
// terminal lingers a moment after the input ended to show the last answers.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "keyboard.h"
#include "platform/clock.h"
#include "platform/serial.h"
#include "platform/winmsg.h"
#include "sarn.h"
#include "terminal_mode.h"

namespace {

// The message number registered with the library as the notification that bytes were received.
constexpr unsigned int kMsgReceived = 0x501;
// How long, in milliseconds, answers are still printed after the input has ended.
constexpr unsigned int kLingerMs = 500;

struct Options {
    int port = 2;
    std::string device;
    // A baud code or a rate, passed unchanged to SarnSetBaudRate; the help text gives code 2 as
    // 57600.
    int baud = 2;
};

struct Session {
    // True when keys come from a terminal in raw mode; then line feeds are sent as they are.
    bool keysFromTerminal = false;
    bool inputEnded = false;
};

// Status 0 prints the full help to stdout. Any other status prints only the short usage to stderr.
// The program always exits here.
[[noreturn]] void usage(const char* program, int status) {
    std::fprintf(status ? stderr : stdout,
                 "usage: %s [--port N] [--device PATH] [--baud CODE-OR-RATE]\n"
                 "Ctrl-] quits.\n",
                 program);
    if (status == 0)
        std::fputs(
            "A console terminal on a control board's serial line.\n"
            "  --port N        COM1 to COM4 (default 2), /dev/ttyS0 to /dev/ttyS3\n"
            "                  unless SARN_COMn names another device\n"
            "  --device PATH   the device the port stands for this time\n"
            "  --baud CODE     a baud code 1 to 12 (default 2: 57600) or a rate\n"
            "  --help          show this help\n"
            "  --version       show the version\n",
            stdout);
    std::exit(status);
}

// Accepts only a whole decimal number from 1 to 4000000. Anything else, including trailing
// characters, ends the program with status 2.
int parseNumber(const char* text, const char* program) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value <= 0 || value > 4000000)
        usage(program, 2);
    return static_cast<int>(value);
}

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--help" || option == "-h")
            usage(argv[0], 0);
        if (option == "--version") {
            std::printf("sarn-term (Torvik) %s\n", TORVIK_VERSION);
            std::exit(0);
        }
        // Every option other than --help and --version takes a value, so an option left without
        // one at the end is an error.
        if (i + 1 >= argc)
            usage(argv[0], 2);
        const char* value = argv[++i];
        if (option == "--port")
            options.port = parseNumber(value, argv[0]);
        else if (option == "--device")
            options.device = value;
        else if (option == "--baud")
            options.baud = parseNumber(value, argv[0]);
        else
            usage(argv[0], 2);
    }
    // parseNumber already rejects 0 and negative values, so this bound leaves ports 1 to 4.
    if (options.port > 4)
        usage(argv[0], 2);
    return options;
}

// Drains what the library has buffered, 256 bytes at a time, until it returns 0. The results of
// the writes are ignored.
void printReceived() {
    unsigned char buffer[256];
    while (int n = SarnGetRawCharBlock(buffer, sizeof buffer))
        [[maybe_unused]] ssize_t ignored = ::write(STDOUT_FILENO, buffer, n);
}

std::intptr_t handleMessage(void* context, tvk::WindowHandle, unsigned int message,
                            std::uintptr_t wparam, std::intptr_t) {
    auto* session = static_cast<Session*>(context);
    if (message == kMsgReceived) {
        printReceived();
    } else if (message == kMsgKey) {
        char key = static_cast<char>(wparam);
        // From a pipe, a line feed goes out as a carriage return, the board's Enter.
        if (key == '\n' && !session->keysFromTerminal)
            key = '\r';
        SarnSendChar(key);
    } else if (message == kMsgInputEnded) {
        session->inputEnded = true;
    }
    return 0;
}

// The first loop blocks until the keyboard reports the end of input. The second keeps dispatching
// for kLingerMs, so answers to the last keys still get printed.
void runUntilInputEnds(Session& session) {
    while (!session.inputEnded) {
        tvk::waitMessage(-1);
        tvk::dispatchPending();
    }
    std::uint64_t end = tvk::tickMs() + kLingerMs;
    while (tvk::tickMs() < end) {
        // Waits only for the time that is left, and dispatches only when the wait reports a
        // message.
        if (tvk::waitMessage(static_cast<int>(end - tvk::tickMs())))
            tvk::dispatchPending();
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options = parseOptions(argc, argv);
    if (!options.device.empty())
        tvk::setComPortDevice(options.port, options.device);

    Session session;
    tvk::WindowHandle window = tvk::registerWindow(handleMessage, &session);
    SarnSetPort(options.port);
    SarnSetBaudRate(options.baud);
    SarnSetRawCharNotifyMsg(kMsgReceived);
    SarnRegisterRawCharNotifyWindow(window);
    if (!SarnConnect()) {
        std::fprintf(stderr, "sarn-term: cannot open COM%d (%s)\n", options.port,
                     tvk::resolvePortName("COM" + std::to_string(options.port)).c_str());
        return 1;
    }
    std::fprintf(stderr, "sarn-term: connected to COM%d; Ctrl-] quits\r\n", options.port);
    {
        // Objects in this block are destroyed in reverse order. The Keyboard joins its reader
        // first, then the terminal's mode is restored, and both happen before SarnDisconnect.
        // keysFromTerminal follows whether raw mode actually took effect.
        RawTerminal raw(STDIN_FILENO);
        session.keysFromTerminal = raw.active();
        Keyboard keyboard(STDIN_FILENO, window);
        runUntilInputEnds(session);
    }
    SarnDisconnect();
    tvk::unregisterWindow(window);
    std::fprintf(stderr, "\nsarn-term: disconnected\n");
    return 0;
}
