// fuzz_hex_records.cpp - any file content through libsarn's Intel HEX check
// and record encoder: the encoder never overruns its record buffer and
// always moves on, and a file the check accepts goes out whole (every digit
// pair of the file becomes one record byte, no record is empty).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "hex_records.h"

namespace {

bool isHexDigit(unsigned char c) {
    return sarn::hexDigitValue(c) >= 0;
}

// Digits after the first ':' of the image.
std::size_t recordDigits(std::span<const unsigned char> image) {
    std::size_t digits = 0;
    bool started = false;
    for (unsigned char c : image) {
        started = started || c == ':';
        digits += started && isHexDigit(c);
    }
    return digits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const unsigned char> image(data, size);
    bool accepted = sarn::checkHexImage(image).fault == sarn::HexFault::None;
    std::size_t bytesSent = 0;
    for (std::size_t pos = 0; pos < size;) {
        std::size_t before = pos;
        sarn::Record record = sarn::encodeRecord(image, pos, ':');
        if (record.count > sarn::kRecordBufferSize || pos <= before || pos > size)
            std::abort();
        if (accepted && record.count == 1)
            std::abort();  // an accepted file has no empty record
        if (record.count > 0)
            bytesSent += record.count - 1;
    }
    if (accepted && bytesSent * 2 != recordDigits(image))
        std::abort();
    return 0;
}
