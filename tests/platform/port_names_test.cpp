// port_names_test.cpp - "COMn" resolution: mapping, environment, default.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/serial.h"

namespace {

struct NameCase {
    const char* name;
    const char* expected;
};

TEST(PortNames, MappingThenEnvironmentThenDefault) {
    ::setenv("SARN_COM3", "/dev/from-env", 1);
    tvk::setComPortDevice(1, "/dev/mapped");
    const NameCase cases[] = {
        {"COM1", "/dev/mapped"},    // set by the program
        {"COM3", "/dev/from-env"},  // from SARN_COM3
        {"COM4", "/dev/ttyS3"},     // the default
        {"COM5", "COM5"},           // not a port number: a path
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"COM", "COM"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(tvk::resolvePortName(c.name), c.expected) << c.name;
    tvk::setComPortDevice(1, "");
    EXPECT_EQ(tvk::resolvePortName("COM1"), "/dev/ttyS0");
    tvk::setComPortDevice(3, "/dev/mapped3");  // the mapping wins over the environment
    EXPECT_EQ(tvk::resolvePortName("COM3"), "/dev/mapped3");
    tvk::setComPortDevice(3, "");
    ::unsetenv("SARN_COM3");
}

}  // namespace
