// hex_files.h - Intel HEX text for the download tests and benchmarks, and
// a scratch folder to write board files into.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sarntest {

// One record ":LLAAAATT<data>CC" (upper-case digits, no line end).
std::string hexRecord(std::uint8_t type, std::uint16_t address,
                      const std::vector<std::uint8_t>& data);

// data as records of perRecord bytes from address 0, each followed by
// lineEnd; with an end-of-file record last when withEof.
std::string hexFile(const std::vector<std::uint8_t>& data, std::size_t perRecord,
                    const std::string& lineEnd = "\r\n", bool withEof = true);

// count bytes of a simple pattern that is not periodic in 256.
std::vector<std::uint8_t> patternBytes(std::size_t count);

// A private folder that is removed with everything in it.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Writes content to name in the folder; returns its path.
    std::string write(const std::string& name, const std::string& content) const;
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

  private:
    std::string dir_;
};

}  // namespace sarntest
