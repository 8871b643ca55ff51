// board_sim.h - a simulated BASIC control board served on a pseudo-terminal.
//
// BoardSim opens a pseudo-terminal pair and plays the board on the master
// side in a thread of its own; a host (libsarn, a terminal program) opens the
// slave device path as if it were the board's serial port. Tests use it to
// drive the host against a board whose behaviour and faults they control and
// whose received bytes, stored program and memory they can inspect.
//
// The board has two personalities.
//
// Interpreter (the state after start):
//   - every byte is echoed, except carriage return and 0x00;
//   - CR (0x0D) is answered with CR LF, the output of the line's command if
//     any, then the prompt (default '>');
//   - a line starting with a number stores the line under that number ("10
//     PRINT" stores line 10 as "10 PRINT"); a bare number deletes the line;
//     "LIST" prints the stored lines in order, each ended by CR LF; "NEW"
//     clears them; "RUN" runs them (commands in either case); other lines
//     are ignored;
//   - a running program (basic_runner.h has its language) prints its output
//     and then the prompt once it ends. It takes no typing: bytes are
//     ignored, except Ctrl+C (0x03), which ends it with "BREAK IN LINE n"
//     and the prompt, and the line an INPUT waits for (echoed and edited as
//     below). It pauses while 4096 bytes of its output wait for the line;
//   - backspace (0x08 or 0x7F) removes the last character of the line;
//     lines longer than kMaxLineLength characters lose the excess;
//   - 0x00 resets the board into its boot loader (below).
//
// Boot loader and monitor "vantle", byte by byte:
//   1. 0x00 -> the handshake byte (default 0xC5). The board now takes the
//      bootstrap script. 0x00 has this effect in every state except while
//      the board takes data: an upload, a record, or the two bytes after 'G'.
//   2. Script: raw bytes, answered with '#' when the script ends. Nothing on
//      the line marks its end: like a real boot loader, which knows the size
//      of the script it takes, the board ends it after Options::script_size
//      bytes (set_upload_sizes() while it runs). Only when no size is given
//      does it fall back to a quiet line: the script ends once at least one
//      byte came and the line then stayed quiet for Options::stage_gap (the
//      host sends the file in one write, then waits for the answer).
//   3. Monitor image: raw bytes, answered with '>' when it ends (same rule,
//      Options::monitor_size). The monitor then takes commands; it echoes
//      nothing and answers only as listed here.
//   4. CR -> the banner "\r\nvantle\r\n" (no '.', so it is never taken for an
//      acknowledgement).
//   5. 'D' CR -> download mode; a CR where a record could start ends it
//      silently. Records are also accepted outside download mode.
//   6. A record: the marker '=' (0x3D) or ':' (0x3A), then binary bytes: length
//      L, address high, address low, record type, L data bytes, checksum; 5 + L
//      bytes after the marker. Each record is answered with '.'. The checksum
//      is good when all 5 + L bytes sum to 0 modulo 256; a record with a bad
//      checksum is counted and its data is not stored. Record types: 00 data
//      (stored at base + address), 01 end of file (no effect), 02 segment base
//      (base = value << 4), 04 linear base (base = value << 16); others are
//      acknowledged and ignored. The base returns to 0 on 'D' and on reset.
//      A record (or a 'G') still unfinished after a quiet Options::stage_gap
//      is dropped without an answer: the host gave up on it.
//   7. 'G', address high, address low -> "16" (the started program answers).
//   8. 'B', hexadecimal digits, CR -> rate change: the code n (1..12) means
//      115200 / n bits per second rounded, any larger value is a literal rate.
//      Any other byte abandons the command and is taken as the next one.
//      From then on the board checks the rate the host has set on its end of
//      the line: a byte that comes at another rate is garbage to it, as to a
//      real board, and is dropped unanswered (rate_mismatches() counts them).
//      0x00 still resets the board, at any rate, and the board then takes any
//      rate again until the next 'B'. Before the first 'B' every rate is
//      taken, so tests may talk to the board at whatever rate they open with.
//   9. 'g' -> the interpreter starts: CR LF and the prompt.
//   Other bytes in command mode are ignored.
//
// Faults (set_faults) change the wire behaviour:
//   no_echo          the interpreter sends nothing at all (no echo, no CR LF,
//                    no prompt, no LIST output); lines are still stored;
//   echo_delay       every answer to a received byte leaves that much later
//                    (order is kept);
//   drop_every       every k-th byte the board sends is lost on the line;
//   no_handshake     0x00 is not answered (the board still enters its loader);
//   no_script_ack    the script is taken but '#' is not sent;
//   no_monitor_ack   the monitor image is taken but '>' is not sent;
//   no_record_ack_from  records numbered k and later (records_received()
//                    counts from 1 since start) get no '.'.
// Actions: send() puts bytes on the line (e.g. a hex frame), send_flood()
// floods it, hang_up() closes the master so the host sees a hang-up.
//
// Threading: every member except start() and stop() may be called from any
// thread while the board runs; start() and stop() belong to the owner.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace boardsim {

inline constexpr std::size_t kMaxLineLength = 1024;

struct Options {
    std::uint8_t handshake = 0xC5;
    char prompt = '>';
    // Quiet time after which a raw upload (script, monitor) counts as complete.
    std::chrono::milliseconds stage_gap{100};
    // Exact sizes of the uploads; 0 lets a quiet line end them (a fallback).
    std::size_t script_size = 0;
    std::size_t monitor_size = 0;
    // Keep a log of every received byte (received()).
    bool keep_log = true;
};

struct Faults {
    bool no_echo = false;
    std::chrono::milliseconds echo_delay{0};
    unsigned drop_every = 0;
    bool no_handshake = false;
    bool no_script_ack = false;
    bool no_monitor_ack = false;
    unsigned no_record_ack_from = 0;
};

enum class Mode {
    Interpreter,
    BootLoader,      // reset by 0x00, handshake not answered
    LoadingScript,   // taking the bootstrap script
    LoadingMonitor,  // taking the monitor image
    Monitor,         // the monitor takes commands and records
    HungUp,          // hang_up() closed the line
};

class BoardSim {
  public:
    explicit BoardSim(Options options = {});
    ~BoardSim();
    BoardSim(const BoardSim&) = delete;
    BoardSim& operator=(const BoardSim&) = delete;

    // Opens the pseudo-terminal and starts the board thread; throws
    // std::system_error when the pseudo-terminal can't be set up. After
    // stop() it starts again on a new pseudo-terminal (a new device path)
    // with the board's state kept, like a board whose USB adapter was
    // unplugged and plugged in again.
    void start();
    // Ends the board thread and closes the pseudo-terminal. Idempotent.
    void stop();
    // The slave device the host opens, e.g. "/dev/pts/3" (empty before start).
    std::string device_path() const;

    void set_faults(const Faults& faults);
    Faults faults() const;
    // The sizes of the bootstrap script and monitor image the board's loaders
    // take (0: a quiet line ends that upload).
    void set_upload_sizes(std::size_t script, std::size_t monitor);

    void send(std::string_view bytes);
    // Sends n bytes of plain text (letters and line ends, no frame characters).
    void send_flood(std::size_t n);
    // Closes the master side; returns once the line is down.
    void hang_up();

    Mode mode() const;
    // Every byte the board received, in order.
    std::string received() const;
    void clear_received();
    // Waits until the received bytes contain needle; false on time-out.
    bool wait_for_received(std::string_view needle, std::chrono::milliseconds timeout) const;

    // The interpreter's program: line number -> the whole line ("10 PRINT").
    std::map<int, std::string> program() const;

    std::string script() const;                            // the last bootstrap script received
    std::string monitor_image() const;                     // the last monitor image received
    std::map<std::uint32_t, std::uint8_t> memory() const;  // stored record data
    std::size_t records_received() const;
    std::string record_markers() const;  // the marker of every record, in order
    std::size_t checksum_failures() const;
    unsigned rate_code() const;  // last "B" value; 6 (19200) at start
    unsigned rate_bps() const;
    // Bytes dropped because they came at another rate than the one agreed.
    std::size_t rate_mismatches() const;

  private:
    struct Impl;
    // Runs read on the board's state under its lock and returns the result.
    template <class Read>
    auto read_locked(Read read) const;

    std::unique_ptr<Impl> impl_;
};

// A valid hex message frame: '<', the data length N as four digits, the type
// as two, the N data bytes, a checksum byte making the sum of the length,
// type and data bytes 0, then '>'; 2N + 10 characters in all.
std::string make_hex_frame(std::uint8_t type, std::span<const std::uint8_t> data);

// 115200 / code rounded for codes 1..12, otherwise the value itself.
unsigned rate_from_code(unsigned code);

}  // namespace boardsim
