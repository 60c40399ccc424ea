/*
 * Works out the program's directories from /proc, the environment and the file system. They end in
 * a slash, so a file name can be appended directly. find_program_dir has to run first, as
 * config_dir and find_help_file build on program_dir. state_dir creates its directory on lookup,
 * while config_dir leaves that to whoever writes.
 */
#include "program/paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "os/files.h"

namespace program {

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
    // readlink writes no terminating NUL, so its count sets the length.
    if (n > 0) path.assign(buf, static_cast<std::size_t>(n));
    else if (argv0) path = argv0;
    std::size_t slash = path.rfind('/');
    // "/usr/bin/eep" gives "/usr/bin/"; a bare "eep" from argv0 gives "./".
    program_dir = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string config_dir(bool& made_on_write)
{
    made_on_write = false;
    const char* home = std::getenv("EEP_HOME");
    if (home && *home) return with_slash(home);
    if (os::exists(program_dir + "EEP.CFG")) return program_dir;
    made_on_write = true;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/') return with_slash(x) + "eep/";
    if (const char* h = std::getenv("HOME"); h && *h) return with_slash(h) + ".config/eep/";
    // With neither variable to go by, the file belongs beside the program, where nothing needs
    // creating.
    made_on_write = false;
    return program_dir;
}

// dir with "name/.." steps taken out ("/usr/bin/../share/" is "/usr/share/").
static std::string tidy_dir(const std::string& dir)
{
    // Works on the text alone: the directory need not exist, and symbolic links are not followed.
    std::string out = std::filesystem::path(dir).lexically_normal().string();
    return out.empty() ? "./" : with_slash(out);
}

std::string find_help_file(std::string_view name, std::string& looked)
{
    looked.clear();
    std::string beside = program_dir + std::string(name);
    if (os::exists(beside)) return beside;
    std::string shared = tidy_dir(program_dir + "../share/eep/");
    if (os::exists(shared + std::string(name))) return shared + std::string(name);
    looked = program_dir + " and " + shared;
    return beside;
}

bool make_dirs(const std::string& path, unsigned mode)
{
    errno = ENOENT;
    if (path.empty()) return false;
    struct stat st;
    // What stands at path after a successful stat: ENOTDIR for anything but
    // a directory.
    auto is_dir = [&] {
        errno = ENOTDIR;
        return S_ISDIR(st.st_mode);
    };
    if (::stat(path.c_str(), &st) == 0) return is_dir();
    // The search starts before the last character, so a trailing slash is not taken for the
    // separator: "/a/b/" has the parent "/a".
    std::size_t slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
    // The parent's result is not looked at: without a parent the mkdir below fails and sets errno
    // itself.
    if (slash != std::string::npos && slash > 0) make_dirs(path.substr(0, slash), 0700);
    if (::mkdir(path.c_str(), mode) == 0) return true;
    // Another process may have made the directory since the stat above, which counts as success.
    return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && is_dir();
}

std::string state_dir(std::string& reason)
{
    std::string base;
    if (const char* x = std::getenv("XDG_STATE_HOME"); x && *x == '/') {
        base = with_slash(x);
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        base = with_slash(h) + ".local/state/";
    } else {
        reason = "no state directory: neither XDG_STATE_HOME nor HOME is set";
        return {};
    }
    std::string dir = base + "eep";
    if (!make_dirs(dir, 0700)) {
        reason = dir + ": " + std::strerror(errno);
        return {};
    }
    return dir + "/";
}

std::string dump_dir()
{
    if (const char* d = std::getenv("EEP_DUMP_DIR"); d && *d) return with_slash(d);
    return state_dir();
}

}  // namespace program
