/*
 * notifications.cpp - who is told about received data, with which message,
 * and the switches that silence the notifications during protocol waits.
 */
#include <atomic>

#include "link.h"
#include "receive_path.h"
#include "sarn.h"

namespace sarn {
namespace {

// Registered windows start at 0, meaning none; flushStaging runs the splitter only when the text
// or hex-message window is registered, so until then received bytes stay in staging.
std::atomic<unsigned int> rawWindow{0};
std::atomic<unsigned int> charWindow{0};
std::atomic<unsigned int> hexWindow{0};
// Message ids start at the header's defaults; storing 0 through the setters below makes that
// channel post nothing.
std::atomic<unsigned int> rawMsg{SARN_DEFAULT_RAW_CHAR_MSG};
std::atomic<unsigned int> charMsg{SARN_DEFAULT_CHAR_MSG};
std::atomic<unsigned int> hexMsg{SARN_DEFAULT_HEX_MSG};
// Posting and hex notification start on and the reader hold off; protocol waits change them only
// through scopes that put back the saved value.
std::atomic<bool> posting{true};
std::atomic<bool> hexNotify{true};
std::atomic<bool> hold{false};

}  // namespace

// Each accessor is a single atomic load with no lock, so it may run on any thread.
unsigned int rawCharWindow() {
    return rawWindow.load();
}
unsigned int textWindow() {
    return charWindow.load();
}
unsigned int hexMsgWindow() {
    return hexWindow.load();
}
unsigned int rawCharMsgId() {
    return rawMsg.load();
}
unsigned int textMsgId() {
    return charMsg.load();
}
unsigned int hexMsgId() {
    return hexMsg.load();
}

bool postingSwitch() {
    return posting.load();
}
void setPostingSwitch(bool on) {
    posting.store(on);
}
bool readerHold() {
    return hold.load();
}
void setReaderHold(bool on) {
    hold.store(on);
}
bool hexNotifySwitch() {
    return hexNotify.load();
}
void setHexNotifySwitch(bool on) {
    hexNotify.store(on);
}

}  // namespace sarn

extern "C" {

SARN_API void SarnSetRawCharNotifyMsg(unsigned int messageId) {
    sarn::rawMsg.store(messageId);
}
SARN_API void SarnSetCharNotifyMsg(unsigned int messageId) {
    sarn::charMsg.store(messageId);
}
SARN_API void SarnSetHexMsgNotifyMsg(unsigned int messageId) {
    sarn::hexMsg.store(messageId);
}
// Registering replaces the previous window; a later call with 0 leaves that channel with no
// window.
SARN_API void SarnRegisterRawCharNotifyWindow(unsigned int window) {
    sarn::rawWindow.store(window);
}
SARN_API void SarnRegisterCharNotifyWindow(unsigned int window) {
    sarn::charWindow.store(window);
}
SARN_API void SarnRegisterHexMsgNotifyWindow(unsigned int window) {
    sarn::hexWindow.store(window);
}

}  // extern "C"
