/*
 * connection.cpp - the one connection: port and rate settings, connect and
 * disconnect, the rate change announced to the monitor, and the write and
 * read primitives everything else is built on.
 */
#include <atomic>
#include <cstdio>
#include <cstring>

#include "link.h"
#include "platform/clock.h"
#include "receive_path.h"
#include "sarn.h"

namespace sarn {
namespace {

constexpr int kDefaultPort = 2;
constexpr int kDefaultRate = 57600;
constexpr int kFastestRate = 115200;
constexpr int kHighestCode = 12;
constexpr unsigned int kMonitorSettleMs = 50;

std::atomic<int> portNumber{kDefaultPort};
std::atomic<int> baudRate{kDefaultRate};
std::atomic<int> connected{0};
tvk::SerialPort& port = *new tvk::SerialPort;  // never destroyed, see below

// A client that exits while connected: disconnect when the library goes
// away, so the receive thread ends before the process does. The state it
// touches (port, thread, locks, queues, window registry) is never destroyed,
// so the order of static destruction between files does not matter.
struct DisconnectAtExit {
    ~DisconnectAtExit();
} disconnectAtExit;

// Code n stands for 115200 / n rounded; anything else is a literal rate.
int rateForCodeOrRate(int value) {
    if (value >= 1 && value <= kHighestCode)
        return (kFastestRate + value / 2) / value;
    return value;
}

int codeForRate(int rate) {
    for (int code = 1; code <= kHighestCode; ++code)
        if (rateForCodeOrRate(code) == rate)
            return code;
    return rate;
}

bool openAndConfigurePort() {
    char name[16];
    std::snprintf(name, sizeof name, "COM%d", portNumber.load());
    if (!port.open(name))
        return false;
    if (!port.configure(baudRate.load())) {
        port.close();
        return false;
    }
    port.purge();
    connected.store(1);
    if (!startReceiveThread()) {
        connected.store(0);
        port.close();
        return false;
    }
    port.setDtr(true);
    return true;
}

void discardUnread() {
    BoundedLock lock(ringLock());
    if (lock.owns())
        ringDiscardLocked();
}

void clearHexQueue() {
    BoundedLock lock(textLock());
    if (lock.owns())
        hexQueueClear();
}

}  // namespace

DisconnectAtExit::~DisconnectAtExit() {
    SarnDisconnect();
}

tvk::SerialPort& linkPort() {
    return port;
}

bool isConnected() {
    return connected.load() != 0;
}

bool writeBytes(const unsigned char* bytes, std::size_t count) {
    if (!isConnected() || !bytes)
        return false;
    if (port.writeAll(bytes, count))
        return true;
    port.clearError();
    return false;
}

bool writeText(const char* text) {
    if (!text)
        return false;
    return writeBytes(reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

std::size_t readPort(unsigned char* buffer, std::size_t size) {
    if (!isConnected() || !buffer)
        return 0;
    return port.readAvailable(buffer, size);
}

}  // namespace sarn

using namespace sarn;

extern "C" {

SARN_API void SarnSetPort(int number) {
    if (number >= 1 && number <= 4)
        portNumber.store(number);
}

SARN_API int SarnGetPort(void) {
    return portNumber.load();
}

SARN_API void SarnSetBaudRate(int codeOrRate) {
    baudRate.store(rateForCodeOrRate(codeOrRate));
}

SARN_API int SarnGetBaudRate(void) {
    return codeForRate(baudRate.load());
}

SARN_API int SarnConnectStatus(void) {
    return connected.load();
}

// Connecting while connected closes the old connection first, so there is
// never a second receive thread or a leaked descriptor.
SARN_API int SarnConnect(void) {
    if (isConnected())
        SarnDisconnect();
    ringClear();
    clearHexQueue();
    return openAndConfigurePort() ? 1 : 0;
}

// Unread data is discarded; when connected, again after the receive thread
// ended, so that no chunk it delivered meanwhile outlives the connection.
SARN_API void SarnDisconnect(void) {
    discardUnread();
    if (!isConnected())
        return;
    connected.store(0);
    stopReceiveThread();  // returns once the thread has ended
    discardUnread();
    port.setDtr(false);
    port.purge();
    port.close();
}

SARN_API void SarnSetBaudRateAndNotifyMonitor(int codeOrRate) {
    if (!isConnected()) {
        SarnSetBaudRate(codeOrRate);
        return;
    }
    char command[16];
    std::snprintf(command, sizeof command, "B%X", static_cast<unsigned int>(codeOrRate));
    writeText(command);
    setPostingSwitch(false);
    const unsigned char cr = 0x0D;
    writeBytes(&cr, 1);
    tvk::sleepMs(kMonitorSettleMs);
    setPostingSwitch(true);
    SarnDisconnect();
    SarnSetBaudRate(codeOrRate);
    SarnConnect();
}

SARN_API void SarnClearCommError(void) {
    port.clearError();
    ringClear();
    clearHexQueue();
}

SARN_API void SarnSendChar(char value) {
    unsigned char byte = static_cast<unsigned char>(value);
    writeBytes(&byte, 1);
}

SARN_API void SarnSendStr(char* text) {
    writeText(text);
}

SARN_API void SarnSendByteStr(unsigned char* bytes, unsigned int count) {
    writeBytes(bytes, count);
}

SARN_API int SarnReadBlock(unsigned char* buffer, unsigned int size) {
    return static_cast<int>(readPort(buffer, size));
}

}  // extern "C"
