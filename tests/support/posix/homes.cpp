// The state and configuration homes of a POSIX system: XDG_STATE_HOME and
// XDG_CONFIG_HOME.
#include "support/homes.h"

#include <cstdlib>

namespace test {

const char* const STATE_HOME = "XDG_STATE_HOME";

void use_homes(const std::string& dir)
{
    ::setenv("XDG_STATE_HOME", dir.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
}

}  // namespace test
