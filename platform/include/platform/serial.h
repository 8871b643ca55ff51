/*
 * serial.h - one serial port on termios, as the serial library needs it.
 *
 * A SerialPort is opened exclusively (TIOCEXCL and an advisory flock, so a
 * second process cannot open it, root included), configured raw 8N1 with no
 * flow control and DTR and RTS on, at any rate (termios2 with BOTHER where the
 * kernel has it). It is non-blocking underneath: reads take only what the
 * driver holds, writes wait until every byte is handed to the driver.
 *
 * Port names: "COMn" (n = 1..4) is resolved through setComPortDevice(), else
 * the environment variable SARN_COMn, else /dev/ttyS<n-1>; any other name is
 * used as a device path.
 *
 * Threads: one thread may sit in waitForInput() while another writes; wake()
 * may be called from any thread and makes the pending (or next) waitForInput()
 * return Woken. open() and close() must not race with the other calls.
 */
#pragma once

#include <cstddef>
#include <string>

namespace tvk {

// Maps "COMn" to a device path for this process (an empty path removes the
// mapping). n outside 1..4 is ignored.
void setComPortDevice(int n, const std::string& path);
// The device path a port name stands for (see above).
std::string resolvePortName(const std::string& name);

// Hang-ups, for a program that follows its device (the receive thread that
// sees one belongs to the serial library): the descriptor becomes readable
// when a port's wait finds its device hung up (a USB adapter pulled out, the
// far end of a pseudo-terminal closed), and stays so until takeHangUps()
// reads it. -1 when the notice is not available.
int hangUpNoticeFd();
// True when a hang-up was seen since the last call.
bool takeHangUps();

class SerialPort {
  public:
    enum class WaitResult { Data, Woken, HungUp };

    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the named port exclusively. False if it does not exist, is in use
    // or cannot be opened; the port stays closed then.
    bool open(const std::string& name);
    // Applies raw 8N1, no flow control, receiver on, modem lines ignored, at
    // bitsPerSecond (any positive rate), and raises DTR and RTS. False if
    // the driver refuses the settings.
    bool configure(int bitsPerSecond);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    // The output rate the driver reports, 0 if unknown.
    int lineRate() const;

    // Bytes the driver holds for reading now.
    std::size_t pendingInput() const;
    // Reads at most `size` bytes of what the driver holds; never blocks.
    std::size_t readAvailable(unsigned char* buffer, std::size_t size);
    // Writes every byte, waiting for room as needed. False on a broken line.
    bool writeAll(const unsigned char* bytes, std::size_t count);

    // Blocks until input is readable, wake() was called, or the device hung
    // up. After a hang-up only wake() ends a wait, so a vanished device never
    // makes its reader spin.
    WaitResult waitForInput();
    void wake();

    // Discards both directions of the driver's buffers.
    void purge();
    // Raise or lower DTR; best effort (pseudo-terminals refuse it).
    void setDtr(bool on);
    // termios keeps no latched error flags; kept for symmetry with the
    // callers' "clear the error state" step, it discards nothing.
    void clearError() {}

  private:
    int fd_ = -1;
    int wakeFd_ = -1;
    bool hungUp_ = false;
};

}  // namespace tvk
