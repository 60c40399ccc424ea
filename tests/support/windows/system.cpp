// The system of the tests on Windows: LOCALAPPDATA and APPDATA, the COM
// ports by their names.
#include "support/system.h"

#include <cstdlib>

namespace test {

const char* const DEVICE_PREFIX = "COM";
const char* const STATE_HOME = "LOCALAPPDATA";

void use_homes(const std::string& dir)
{
    ::_putenv_s("LOCALAPPDATA", dir.c_str());
    ::_putenv_s("APPDATA", (dir + "/config").c_str());
}

}  // namespace test
