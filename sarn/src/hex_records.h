/*
 * hex_records.h - Intel HEX text turned into the binary records the board's
 * monitor takes.
 *
 * On the wire a record is its marker byte (':' in hex-record mode, '='
 * otherwise) followed by the record's digit pairs as bytes, in file order:
 * length, address high, address low, record type, data, checksum. Lengths
 * and checksums are the board's affair and are not checked here.
 *
 * Example: the text ":0100000041BE\r\n" goes out as 3A 01 00 00 00 41 BE.
 *
 * A file is checked whole before anything is sent (checkHexImage), so a
 * broken file never leaves the board with half a download. The encoder
 * itself trusts a checked image but still never writes past its buffer.
 */
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>

namespace sarn {

constexpr std::size_t kRecordBufferSize = 80;  // marker + at most 79 bytes
constexpr std::size_t kBlockMinChars = 512;    // a block ends once this much text is consumed
constexpr unsigned char kHexRecordMarker = ':';
constexpr unsigned char kPlainRecordMarker = '=';

enum class HexFault {
    None,
    TextBeforeFirstRecord,  // anything but line ends before the first ':'
    StrayCharacter,         // not a hex digit, ':', CR or LF inside a record
    RecordTooLong,          // more than 79 bytes after the marker
    OddDigitCount,          // a digit left without its pair
    EmptyRecord,            // a ':' with no digits after it
};

struct HexCheck {
    HexFault fault = HexFault::None;
    int line = 0;  // 1-based line of the fault (an empty or odd record: its first line)
};

// The value of a hex digit of either case; -1 for any other character.
int hexDigitValue(unsigned char c);

HexCheck checkHexImage(std::span<const unsigned char> image);
// The report for a failed check, naming the line and the file.
std::string hexFaultReport(const HexCheck& check, const char* path);

struct Record {
    std::array<unsigned char, kRecordBufferSize> bytes{};
    std::size_t count = 0;
};

// Encodes the record that starts at pos (line ends before its ':' are
// skipped) and leaves pos on the next ':' or at the end of the image.
Record encodeRecord(std::span<const unsigned char> image, std::size_t& pos, unsigned char marker);

// The Intel HEX end-of-file record in binary form, always with ':'. It tells
// a board in the middle of a download to stop receiving.
constexpr std::array<unsigned char, 6> kAbortRecord = {':', 0x00, 0x00, 0x00, 0x01, 0xFF};

}  // namespace sarn
