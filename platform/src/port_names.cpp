/*
 * port_names.cpp - what device a "COMn" name stands for.
 */
#include <array>
#include <cstdlib>
#include <mutex>

#include "platform/serial.h"

namespace tvk {
namespace {

constexpr int kComPorts = 4;

struct PortMap {
    std::mutex mutex;
    // Sized one past kComPorts so that n indexes directly; slot 0 stays unused.
    std::array<std::string, kComPorts + 1> devices;  // index 1..4; empty: unmapped
};

PortMap& portMap() {
    static PortMap instance;
    return instance;
}

// n of a "COMn" name with n in 1..4, else 0.
int comNumber(const std::string& name) {
    // Only exactly four characters match, case-sensitively, so "COM10" or "com1" give 0 and pass
    // through as paths.
    if (name.size() != 4 || name.compare(0, 3, "COM") != 0)
        return 0;
    // A non-digit lands outside 1..4, e.g. "COMX" gives 40, hence 0.
    int n = name[3] - '0';
    return (n >= 1 && n <= kComPorts) ? n : 0;
}

}  // namespace

void setComPortDevice(int n, const std::string& path) {
    if (n < 1 || n > kComPorts)
        return;
    PortMap& map = portMap();
    std::lock_guard lock(map.mutex);
    map.devices[n] = path;
}

std::string resolvePortName(const std::string& name) {
    int n = comNumber(name);
    if (n == 0)
        return name;
    {
        PortMap& map = portMap();
        std::lock_guard lock(map.mutex);
        // A mapping from setComPortDevice wins over the environment and the default.
        if (!map.devices[n].empty())
            return map.devices[n];
    }
    std::string variable = "SARN_" + name;
    if (const char* env = std::getenv(variable.c_str()); env && *env)
        return env;
    // COM1 becomes /dev/ttyS0, COM4 /dev/ttyS3.
    return "/dev/ttyS" + std::to_string(n - 1);
}

}  // namespace tvk
