// serial_port_test.cpp - the termios port on a pseudo-terminal pair: opening
// exclusively, rates, raw transfer, waiting, wake-up and hang-up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "platform/serial.h"

namespace {

using Wait = tvk::SerialPort::WaitResult;

// The board's end of a pseudo-terminal; the port opens the other end.
class PtyPair {
  public:
    // Opens a pseudo-terminal pair and keeps only the master end, which stands for the board. The
    // slave is closed at once so that the port under test opens it by name. If openpty fails,
    // path_ stays empty and the fixture's SetUp assertion stops the test.
    PtyPair() {
        char name[128];
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) == 0)
            path_ = name;
        ::close(slave_);  // the port under test opens it by name
        slave_ = -1;
    }
    ~PtyPair() { hangUp(); }
    const std::string& path() const { return path_; }
    void write(const std::string& bytes) {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // Reads from the master until n bytes have arrived, or read returns 0 or an error. A short
    // result then shows up as a mismatch instead of a loop that never ends.
    std::string read(std::size_t n) {
        std::string got;
        while (got.size() < n) {
            char buffer[256];
            ssize_t r = ::read(master_, buffer, sizeof buffer);
            if (r <= 0)
                break;
            got.append(buffer, r);
        }
        return got;
    }
    // Closing the master hangs up the port's side of the terminal. Setting master_ to -1 lets the
    // destructor call this again after a test has already hung up.
    void hangUp() {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

class SerialPortTest : public ::testing::Test {
  protected:
    // Every fixture test starts with the port open and configured at 57600. The tests below take
    // both for granted.
    void SetUp() override {
        ASSERT_FALSE(pty.path().empty());
        ASSERT_TRUE(port.open(pty.path()));
        ASSERT_TRUE(port.configure(57600));
    }
    PtyPair pty;
    tvk::SerialPort port;
};

// /dev/no-such-port does not exist and /dev/null is not a terminal, so both opens fail. After
// that, configure and writeAll on the unopened port must also fail.
TEST(SerialPortOpen, RefusesMissingDevicesAndNonTerminals) {
    tvk::SerialPort port;
    EXPECT_FALSE(port.open("/dev/no-such-port"));
    EXPECT_FALSE(port.open("/dev/null"));
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.configure(9600));
    EXPECT_FALSE(port.writeAll(reinterpret_cast<const unsigned char*>("x"), 1));
}

// The port under test already holds the device, so a second open fails. The same open succeeds
// once the first port is closed.
TEST_F(SerialPortTest, IsExclusiveUntilClosed) {
    tvk::SerialPort second;
    EXPECT_FALSE(second.open(pty.path()));
    port.close();
    EXPECT_TRUE(second.open(pty.path()));
}

// The list mixes the rates of the code table with literal rates such as 56000 and 300. For each
// one, lineRate must report back the rate just set. Zero and negative rates are refused.
TEST_F(SerialPortTest, TakesEveryRateOfTheCodeTableAndLiteralRates) {
    for (int rate : {115200, 57600, 38400, 28800, 23040, 19200, 16457, 14400, 12800, 11520, 10473,
                     9600, 56000, 128000, 256000, 300}) {
        EXPECT_TRUE(port.configure(rate)) << rate;
        EXPECT_EQ(port.lineRate(), rate);
    }
    EXPECT_FALSE(port.configure(0));
    EXPECT_FALSE(port.configure(-9600));
}

TEST_F(SerialPortTest, TransfersRawBytesUnchangedBothWays) {
    // The seven bytes include CR, LF, NUL, XON, XOFF, ETX and 0xff. A terminal in cooked mode or
    // with software flow control would translate or swallow these, so getting them back unchanged
    // shows the port is raw.
    const std::string bytes("\r\n\x00\x11\x13\x03\xff", 7);
    ASSERT_TRUE(port.writeAll(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    EXPECT_EQ(pty.read(bytes.size()), bytes);

    pty.write(bytes);
    ASSERT_EQ(port.waitForInput(), Wait::Data);
    std::string got;
    unsigned char buffer[4];
    while (got.size() < bytes.size()) {
        // The buffer holds 4 bytes, so the 7 bytes take at least two reads. When nothing is
        // available the loop waits again, and it stops on any result other than Data, so it cannot
        // spin forever.
        std::size_t n = port.readAvailable(buffer, sizeof buffer);  // at most 4 at a time
        if (n == 0 && port.waitForInput() != Wait::Data)
            break;
        got.append(reinterpret_cast<char*>(buffer), n);
    }
    EXPECT_EQ(got, bytes);
    EXPECT_EQ(port.pendingInput(), 0u);
    EXPECT_EQ(port.readAvailable(buffer, sizeof buffer), 0u);  // never blocks
}

// Nothing orders wake() after the waiter has started waiting. The expectation holds only if a wake
// that comes first is kept for the next wait.
TEST_F(SerialPortTest, WakeEndsAWaitFromAnotherThread) {
    Wait result = Wait::Data;
    std::thread waiter([&] { result = port.waitForInput(); });
    port.wake();
    waiter.join();
    EXPECT_EQ(result, Wait::Woken);
}

// After a hang-up the device reports POLLHUP forever; the wait must then
// block until woken rather than return HungUp again and again.
TEST_F(SerialPortTest, HangUpIsReportedOnceThenOnlyWakeEndsTheWait) {
    // Clears any hang-up notice left by earlier tests, so that the later true result belongs to
    // this hang-up.
    tvk::takeHangUps();
    pty.hangUp();
    EXPECT_EQ(port.waitForInput(), Wait::HungUp);
    EXPECT_TRUE(tvk::takeHangUps());  // the notice for whoever follows the device
    EXPECT_FALSE(tvk::takeHangUps());
    Wait second = Wait::HungUp;
    std::thread waiter([&] { second = port.waitForInput(); });
    port.wake();
    waiter.join();
    EXPECT_EQ(second, Wait::Woken);
    // A hung-up port also refuses to write.
    EXPECT_FALSE(port.writeAll(reinterpret_cast<const unsigned char*>("x"), 1));
}

}  // namespace
