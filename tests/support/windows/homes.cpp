// The state and configuration homes of Windows: LOCALAPPDATA and APPDATA.
// XDG_STATE_HOME is set too, for the tests that read it back.
#include "support/homes.h"

#include <cstdlib>

namespace test {

const char* const STATE_HOME = "LOCALAPPDATA";

void use_homes(const std::string& dir)
{
    ::_putenv_s("LOCALAPPDATA", dir.c_str());
    ::_putenv_s("APPDATA", (dir + "/config").c_str());
    ::_putenv_s("XDG_STATE_HOME", dir.c_str());
    ::_putenv_s("XDG_CONFIG_HOME", (dir + "/config").c_str());
}

}  // namespace test
