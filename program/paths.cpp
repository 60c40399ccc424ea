#include "program/paths.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace program {

std::string program_dir = "./";

static std::string with_slash(std::string s)
{
    if (s.empty()) return s;
    if (s.back() != '/') s += '/';
    return s;
}

void find_program_dir(const char* argv0)
{
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string path;
    if (n > 0) path.assign(buf, static_cast<std::size_t>(n));
    else if (argv0) path = argv0;
    std::size_t slash = path.rfind('/');
    program_dir = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string default_dir(std::string_view name) { return program_dir + std::string(name); }

std::string config_dir()
{
    const char* home = std::getenv("EEP_HOME");
    if (home && *home) return with_slash(home);
    return program_dir;
}

bool make_dirs(const std::string& path, unsigned mode)
{
    if (path.empty()) return false;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::size_t slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
    if (slash != std::string::npos && slash > 0) make_dirs(path.substr(0, slash), 0700);
    if (::mkdir(path.c_str(), mode) == 0) return true;
    return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string state_dir()
{
    std::string base;
    if (const char* x = std::getenv("XDG_STATE_HOME"); x && *x == '/') {
        base = with_slash(x);
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        base = with_slash(h) + ".local/state/";
    } else {
        return {};
    }
    std::string dir = base + "eep";
    if (!make_dirs(dir, 0700)) return {};
    return dir + "/";
}

std::string dump_dir()
{
    if (const char* d = std::getenv("EEP_DUMP_DIR"); d && *d) return with_slash(d);
    return state_dir();
}

}  // namespace program

namespace program {

static std::string com_override[2];

void set_com_device(int port, std::string device)
{
    if (port == 1 || port == 2) com_override[port - 1] = std::move(device);
}

void reset_com_devices()
{
    for (std::string& d : com_override) d.clear();
}

std::string com_device(int port)
{
    int i = port == 2 ? 1 : 0;
    if (!com_override[i].empty()) return com_override[i];
    if (const char* e = std::getenv(i == 0 ? "EEP_COM1" : "EEP_COM2"); e && *e) return e;
    return i == 0 ? "/dev/ttyS0" : "/dev/ttyS1";
}

}  // namespace program
