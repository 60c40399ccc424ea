// The system of the tests on POSIX: the XDG homes, the devices in /dev.
#include "support/system.h"

#include <cstdlib>

namespace test {

const char* const DEVICE_PREFIX = "/dev/";
const char* const STATE_HOME = "XDG_STATE_HOME";

void use_homes(const std::string& dir)
{
    ::setenv("XDG_STATE_HOME", dir.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
}

}  // namespace test
