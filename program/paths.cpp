// The places' parts that are the same on every system; each system's own
// ways to find them are in posix/ and windows/.
#include "program/paths.h"

namespace program {

std::string program_dir = "./";

std::string config_dir()
{
    bool made_on_write;
    return config_dir(made_on_write);
}

std::string state_dir()
{
    std::string reason;
    return state_dir(reason);
}

}  // namespace program
