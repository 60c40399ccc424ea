// The number of descriptors the process may hold open: a fleet of many
// radios holds one for each port at once.
#pragma once

#include <cstddef>
#include <string>

namespace os {

// Lets the process hold needed descriptors open at once: the soft limit
// (RLIMIT_NOFILE) is raised to the hard one when it is lower than needed.
// "" when the limit allows them; else why not ("this system lets a
// process open at most 4096 files (ulimit -Hn)").
std::string allow_open_files(std::size_t needed);

}  // namespace os
