// Fuzz target of libsarn's receive-side splitter, driven as the receive
// thread drives it (text lock held) but without a port: the input's first
// byte says how many chunk lengths follow, those bytes give the lengths
// (used in turn, an empty chunk included), and the rest is the received
// stream. The text and the hex messages the splitter produces must be the
// same as when the whole stream arrives in one piece.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "link.h"
#include "receive_path.h"
#include "sarn.h"

namespace {

constexpr unsigned kLongestChunk = 17;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

struct Output {
    std::string text;
    std::vector<std::string> messages;
    bool operator==(const Output&) const = default;
};

void Split(const uint8_t* bytes, size_t count) {
    sarn::BoundedLock lock(sarn::textLock());
    Require(lock.owns());
    sarn::splitLocked(bytes, count);
}

// Everything the splitter produced, taken out, and its state reset.
Output Drain() {
    Output out;
    std::vector<char> buffer(sarn::kFrameSize + 2);
    int got = 0;
    while ((got = SarnGetCharBlock(buffer.data(), static_cast<unsigned>(buffer.size()))) > 0)
        out.text.append(buffer.data(), got);
    while (SarnGetNextHexMsg(buffer.data(), static_cast<unsigned>(buffer.size()), 0) == 1)
        out.messages.emplace_back(buffer.data());
    sarn::BoundedLock lock(sarn::textLock());
    Require(lock.owns());
    sarn::resetSplitterLocked();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        SarnRegisterCharNotifyWindow(1);
        SarnRegisterHexMsgNotifyWindow(1);
        return true;
    }();
    Require(registered);
    if (size == 0)
        return 0;
    const size_t cutCount = std::min<size_t>(data[0] % 16, size - 1);
    const uint8_t* cuts = data + 1;
    const uint8_t* stream = cuts + cutCount;
    const size_t length = size - 1 - cutCount;

    Split(stream, length);
    const Output whole = Drain();

    // Lengths that are all zero would never advance: single bytes then.
    const bool cutsAdvance = std::any_of(cuts, cuts + cutCount,
                                         [](uint8_t cut) { return cut % kLongestChunk != 0; });
    for (size_t i = 0, at = 0; at < length; ++i) {
        const size_t chunk = cutsAdvance ? cuts[i % cutCount] % kLongestChunk : 1;
        const size_t taken = std::min(chunk, length - at);
        Split(stream + at, taken);
        at += taken;
    }
    Require(Drain() == whole);
    return 0;
}
