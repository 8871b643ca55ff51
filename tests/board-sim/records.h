// records.h - builds hex records in the binary form the host puts on the line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace boardsim::testing {

// marker, length, address high, address low, type, data, checksum; with
// corrupt set the checksum is off by one.
inline std::string wire_record(char marker, std::uint8_t type, std::uint16_t address,
                               const std::vector<std::uint8_t>& data, bool corrupt = false) {
    std::string record(1, marker);
    std::vector<std::uint8_t> body = {static_cast<std::uint8_t>(data.size()),
                                      static_cast<std::uint8_t>(address >> 8),
                                      static_cast<std::uint8_t>(address & 0xFF), type};
    body.insert(body.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (std::uint8_t byte : body)
        sum += byte;
    body.push_back(static_cast<std::uint8_t>(0x100 - sum % 0x100 + (corrupt ? 1 : 0)));
    record.append(body.begin(), body.end());
    return record;
}

}  // namespace boardsim::testing
