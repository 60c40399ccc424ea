#include "serial/posix/own_terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace serial {

namespace {

// /dev/tty: whoever opens it gets their controlling terminal.
const dev_t DEV_TTY = makedev(5, 0);

// The controlling terminal's device number, 0 when there is none: field 7
// of /proc/self/stat, else what /dev/tty leads to.
dev_t controlling_terminal()
{
    std::ifstream in("/proc/self/stat");
    std::string line;
    if (in && std::getline(in, line)) {
        // "pid (comm) state ppid pgrp session tty_nr ...": comm may hold
        // blanks and parentheses, so the fields count from the last ')'.
        std::size_t close = line.rfind(')');
        std::istringstream fields(close == std::string::npos ? "" : line.substr(close + 1));
        std::string state;
        long ppid = 0, pgrp = 0, session = 0;
        unsigned long tty_nr = 0;
        if (fields >> state >> ppid >> pgrp >> session >> tty_nr)
            return tty_nr == 0 ? 0 : makedev(major(tty_nr), minor(tty_nr));
    }
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 0;
    unsigned int dev = 0;
    bool got = ::ioctl(fd, TIOCGDEV, &dev) == 0;
    ::close(fd);
    return got ? makedev(major(dev), minor(dev)) : 0;
}

}  // namespace

bool is_own_terminal(dev_t rdev)
{
    if (rdev == DEV_TTY) return true;
    for (int fd : {0, 1, 2}) {
        struct stat st;
        if (::isatty(fd) && ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == rdev) return true;
    }
    dev_t own = controlling_terminal();
    return own != 0 && own == rdev;
}

}  // namespace serial
