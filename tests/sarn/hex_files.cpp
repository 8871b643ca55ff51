// hex_files.cpp - Intel HEX text and scratch folders for the tests.
#include "hex_files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace sarntest {

// The record is the byte count, the address high byte then low byte, the type and the data, and
// then a checksum over all of those bytes; each byte is written as two hex digits after the ':'.
std::string hexRecord(std::uint8_t type, std::uint16_t address,
                      const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(data.size()),
                                       static_cast<std::uint8_t>(address >> 8),
                                       static_cast<std::uint8_t>(address & 0xFF), type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (std::uint8_t b : bytes)
        sum += b;
    // The checksum is the two's complement of the byte sum modulo 256, so every byte of the
    // record, checksum included, sums to 0 mod 256. For data AB at address 0 the bytes 01 00 00 00
    // AB sum to 0xAC, giving 0x54; a sum of 0 mod 256 gives 0x100, which the cast turns into 0.
    bytes.push_back(static_cast<std::uint8_t>(0x100 - sum % 0x100));
    std::string text = ":";
    char digits[3];
    for (std::uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", b);
        text += digits;
    }
    return text;
}

std::string hexFile(const std::vector<std::uint8_t>& data, std::size_t perRecord,
                    const std::string& lineEnd, bool withEof) {
    std::string text;
    // The last record takes whatever is left: 10 bytes with perRecord 4 give records at addresses
    // 0, 4 and 8 holding 4, 4 and 2 bytes.
    for (std::size_t at = 0; at < data.size(); at += perRecord) {
        std::size_t n = std::min(perRecord, data.size() - at);
        std::vector<std::uint8_t> chunk(data.begin() + at, data.begin() + at + n);
        text += hexRecord(0x00, static_cast<std::uint16_t>(at), chunk) + lineEnd;
    }
    if (withEof)
        text += hexRecord(0x01, 0, {}) + lineEnd;
    return text;
}

std::vector<std::uint8_t> patternBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bytes;
}

ScratchDir::ScratchDir() {
    // mkdtemp overwrites the trailing XXXXXX in place, so it needs the string's writable buffer;
    // the finished name is then kept in dir_.
    std::string pattern = (std::filesystem::temp_directory_path() / "sarn-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a scratch folder");
    dir_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(dir_, ignored);
}

std::string ScratchDir::write(const std::string& name, const std::string& content) const {
    std::string file = path(name);
    // Binary mode writes line ends such as "\r\n" unchanged. The temporary stream is closed at the
    // end of this statement, so the file is complete when its path is returned.
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

}  // namespace sarntest
