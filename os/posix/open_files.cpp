/*
 * Compares the process's soft and hard descriptor limits with the number needed and raises the
 * soft one only when it must.
 */
#include "os/open_files.h"

#include <sys/resource.h>

#include <cerrno>
#include <cstring>

namespace os {

std::string allow_open_files(std::size_t needed)
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return std::string("the limit of open files is unknown: ") + std::strerror(errno);
    // RLIM_INFINITY is a marker and not a count, so it is tested by itself.
    auto allows = [needed](rlim_t n) { return n == RLIM_INFINITY || n >= needed; };
    if (allows(limit.rlim_cur)) return "";
    if (!allows(limit.rlim_max))
        return "this system lets a process open at most " + std::to_string(limit.rlim_max) +
               " files (ulimit -Hn)";
    // A process may raise its soft limit up to the hard one without privilege: with 2000 needed, a
    // soft 1024 and a hard 4096, the soft one becomes 4096.
    struct rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &raised) != 0)
        return "the limit of open files (" + std::to_string(limit.rlim_cur) + ") could not be raised: " +
               std::strerror(errno);
    return "";
}

}  // namespace os
