/*
 * hex_records.cpp - checking Intel HEX text and encoding its records.
 */
#include "hex_records.h"

#include <cstdio>

namespace sarn {
namespace {

bool isLineEnd(unsigned char c) {
    return c == '\r' || c == '\n';
}

// Walks the image once, keeping the line number (LF, CR LF and a lone CR
// each end a line) and the shape of the current record.
class HexChecker {
  public:
    explicit HexChecker(std::span<const unsigned char> image) : image_(image) {}

    HexCheck run() {
        for (pos_ = 0; pos_ < image_.size(); ++pos_) {
            HexFault fault = step(image_[pos_]);
            if (fault != HexFault::None)
                return {fault, faultLine(fault)};
            countLineEnd();
        }
        HexFault fault = endRecord();
        return {fault, fault == HexFault::None ? 0 : recordLine_};
    }

  private:
    HexFault step(unsigned char c) {
        if (c == ':')
            return startRecord();
        if (isLineEnd(c))
            return HexFault::None;
        if (!inRecord_)
            return HexFault::TextBeforeFirstRecord;
        if (hexDigitValue(c) < 0)
            return HexFault::StrayCharacter;
        ++digits_;
        return digits_ > 2 * (kRecordBufferSize - 1) ? HexFault::RecordTooLong : HexFault::None;
    }

    HexFault startRecord() {
        HexFault fault = endRecord();
        if (fault != HexFault::None)
            return fault;  // keep the faulty record's line for the report
        inRecord_ = true;
        digits_ = 0;
        recordLine_ = line_;
        return fault;
    }

    HexFault endRecord() const {
        if (!inRecord_)
            return HexFault::None;
        if (digits_ == 0)
            return HexFault::EmptyRecord;
        return digits_ % 2 ? HexFault::OddDigitCount : HexFault::None;
    }

    // Length faults belong to the record that has them; the others to the
    // character that was found.
    int faultLine(HexFault fault) const {
        bool recordShape = fault == HexFault::EmptyRecord || fault == HexFault::OddDigitCount;
        return recordShape ? recordLine_ : line_;
    }

    void countLineEnd() {
        unsigned char c = image_[pos_];
        bool crBeforeLf = c == '\r' && pos_ + 1 < image_.size() && image_[pos_ + 1] == '\n';
        if (isLineEnd(c) && !crBeforeLf)
            ++line_;
    }

    std::span<const unsigned char> image_;
    std::size_t pos_ = 0;
    int line_ = 1;
    bool inRecord_ = false;
    std::size_t digits_ = 0;  // hex digits of the current record so far
    int recordLine_ = 0;
};

}  // namespace

int hexDigitValue(unsigned char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

HexCheck checkHexImage(std::span<const unsigned char> image) {
    return HexChecker(image).run();
}

std::string hexFaultReport(const HexCheck& check, const char* path) {
    // Indexed by HexFault.
    static constexpr const char* kFaultTexts[] = {
        "",
        "Text before the first record",
        "Invalid character",
        "Record longer than 79 bytes",
        "Odd number of hex digits",
        "Empty record",
    };
    if (check.fault == HexFault::None)
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%s in line %d of file ",
                  kFaultTexts[static_cast<int>(check.fault)], check.line);
    return text + std::string(path ? path : "");
}

Record encodeRecord(std::span<const unsigned char> image, std::size_t& pos, unsigned char marker) {
    Record record;
    bool highNibble = true;
    for (; pos < image.size(); ++pos) {
        unsigned char c = image[pos];
        if (c == ':') {
            if (record.count > 0)
                break;  // the next record starts here
            record.bytes[0] = marker;
            record.count = 1;
            highNibble = true;
            continue;
        }
        int value = hexDigitValue(c);
        if (isLineEnd(c) || value < 0 || record.count == 0)
            continue;
        if (highNibble) {
            if (record.count == kRecordBufferSize)
                continue;  // an unchecked image with an overlong record: cut it
            record.bytes[record.count] = static_cast<unsigned char>(value << 4);
        } else {
            record.bytes[record.count++] |= static_cast<unsigned char>(value);
        }
        highNibble = !highNibble;
    }
    return record;
}

}  // namespace sarn
