// The system of the tests on Windows: LOCALAPPDATA and APPDATA, the COM
// ports by their names.
#include "support/system.h"

namespace test {

const char* const DEVICE_PREFIX = "COM";
const char* const STATE_HOME = "LOCALAPPDATA";
const char* const CONFIG_HOME = "APPDATA";

}  // namespace test
