/*
 * bootstrap.cpp - bringing a freshly reset board up: the handshake byte, the
 * bootstrap script, the monitor "vantle", then a program through the
 * monitor's block-wise download, and at the end the switch back to the
 * previous line rate.
 *
 * The exchange, each answer awaited for kAckTimeoutMs:
 *   host: 0x00 (at most twice)           board: the handshake byte
 *   host: the script file, raw           board: '#'
 *   host: the monitor file, raw          board: '>'
 *   host: CR                             board: ... "vantle" ...
 *   host: 'D' CR, ':' records in blocks  board: '.' per record
 *   host: 'G' 0xC0 0x00                  board: "16"
 *   host: 'B' <rate code in hex> CR      (then both sides change rate)
 *
 * The program file is loaded and checked first, so a missing or broken one
 * fails the bootstrap before anything is sent. The reader is held for the
 * whole exchange, so an answer that comes before its wait has begun stays
 * in the ring for that wait.
 */
#include <cstdio>

#include "download.h"
#include "file_image.h"
#include "link.h"
#include "platform/clock.h"
#include "report_sink.h"
#include "sarn.h"

namespace sarn {
namespace {

constexpr int kBootstrapRateCode = 6;  // 19200 bits per second
constexpr int kHandshakeAttempts = 2;
constexpr unsigned char kStartProgram[] = {'G', 0xC0, 0x00};

void sendByte(unsigned char byte) {
    writeBytes(&byte, 1);
}

bool answered(char expected) {
    return waitForByte(expected, 0, kAckTimeoutMs) == 0;
}

bool exchangeHandshake(char handshake) {
    for (int attempt = 1;; ++attempt) {
        sendByte(0x00);
        if (answered(handshake))
            break;
        report("No handshake byte... Trying again...", Beep::None);
        if (attempt == kHandshakeAttempts) {
            report("Handshake byte not received. RESET and try again", Beep::None);
            return false;
        }
    }
    report("Handshake byte received", Beep::None);
    return true;
}

// Sends a file unchanged, in one write, and waits for the board's answer.
bool sendRawFile(const char* path, char answer, const char* failure) {
    LoadResult loaded = loadFileImage(path);
    if (!loaded.image)
        return false;
    writeBytes(loaded.image->data(), loaded.image->size());
    if (!answered(answer)) {
        report(failure, Beep::None);
        return false;
    }
    return true;
}

bool runLoaders(char handshake, const char* scriptPath, const char* monitorPath) {
    tvk::sleepMs(kSettleMs);
    if (!exchangeHandshake(handshake))
        return false;
    if (!sendRawFile(scriptPath, '#', "Cannot send bootstrap script. RESET and try again"))
        return false;
    report("Bootstrap script sent successfully...", Beep::None);
    if (!sendRawFile(monitorPath, '>', "Cannot send vantle. RESET and try again"))
        return false;
    report("Vantle sent successfully", Beep::None);
    sendByte('\r');
    return true;
}

// The handshake and both loaders, with notifications off meanwhile.
bool handshakeAndLoaders(char handshake, const char* scriptPath, const char* monitorPath) {
    bool savedPosting = postingSwitch();
    setPostingSwitch(false);
    bool loaded = runLoaders(handshake, scriptPath, monitorPath);
    setPostingSwitch(savedPosting);
    return loaded;
}

void reconnectAt(int codeOrRate) {
    SarnSetBaudRate(codeOrRate);
    SarnDisconnect();
    SarnConnect();
}

bool startProgram() {
    writeBytes(kStartProgram, sizeof kStartProgram);
    if (waitForString("16", 0, kAckTimeoutMs) == 0)
        return true;
    report(" monitor not responding... RESET and try again", Beep::None);
    return false;
}

void discardTextBlock() {
    char scratch[1024];
    while (SarnGetCharBlock(scratch, sizeof scratch) > 0) {
    }
}

// Tells the monitor to change to rateCode ("B" and the code in hex, so a
// literal 56000 goes out as DAC0) and follows it.
void switchBackTo(char letter, int rateCode) {
    char command[16];
    std::snprintf(command, sizeof command, "%c%X", letter, static_cast<unsigned>(rateCode));
    writeText(command);
    sendByte('\r');
    tvk::sleepMs(kSettleMs);
    reconnectAt(rateCode);
}

// Whatever way a bootstrap ends: records back to '=', the receive buffers
// emptied, notifications on.
class BootstrapEnd {
  public:
    BootstrapEnd() = default;
    ~BootstrapEnd() {
        resetReceiveBuffers();
        setPostingSwitch(true);
    }
    BootstrapEnd(const BootstrapEnd&) = delete;
    BootstrapEnd& operator=(const BootstrapEnd&) = delete;

  private:
    HexRecordModeScope hexRecords_;
};

int bootstrap(char handshake, const char* scriptPath, const char* monitorPath,
              const char* programPath, char baudLetter) {
    LoadResult program = loadHexFile(programPath);
    if (!program.image)
        return 0;
    BootstrapEnd end;
    ReaderHoldScope hold;
    setPostingSwitch(false);

    int rememberedRate = SarnGetBaudRate();
    reconnectAt(kBootstrapRateCode);
    if (!handshakeAndLoaders(handshake, scriptPath, monitorPath))
        return 0;
    sendByte('\r');
    if (waitForString("vantle", 0, kAckTimeoutMs) != 0)
        return 0;
    if (!downloadImageInBlocks(*program.image))
        return 0;
    report("Bootstrap successful...", Beep::None);
    if (!startProgram())
        return 0;
    discardTextBlock();
    if (baudLetter != 0)
        switchBackTo(baudLetter, rememberedRate);

    tvk::sleepMs(kSettleMs);
    resetReceiveBuffers();
    setPostingSwitch(true);
    sendByte('\r');
    report(" monitor ready...", Beep::None);
    return 1;
}

}  // namespace
}  // namespace sarn

extern "C" SARN_API int SarnBootstrapAndDownloadMonitor(char handshake, char* scriptPath,
                                                        char* monitorPath, char* programPath) {
    return sarn::bootstrap(handshake, scriptPath, monitorPath, programPath, 'B');
}

// The same bootstrap without the switch back: the board stays at 19200.
extern "C" SARN_API int SarnXBootstrapAndDownloadMonitor(char handshake, char* scriptPath,
                                                         char* monitorPath, char* programPath) {
    return sarn::bootstrap(handshake, scriptPath, monitorPath, programPath, 0);
}
