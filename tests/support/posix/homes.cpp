// The state and configuration homes of a POSIX system: XDG_STATE_HOME and
// XDG_CONFIG_HOME.
#include "support/homes.h"

#include <cstdlib>

namespace test {

void use_homes(const std::string& dir)
{
    ::setenv("XDG_STATE_HOME", dir.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
}

}  // namespace test
