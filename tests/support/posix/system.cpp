// The system of the tests on POSIX: the XDG homes, the devices in /dev.
#include "support/system.h"

namespace test {

const char* const DEVICE_PREFIX = "/dev/";
const char* const STATE_HOME = "XDG_STATE_HOME";
const char* const CONFIG_HOME = "XDG_CONFIG_HOME";

}  // namespace test
