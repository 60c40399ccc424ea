#include "os/atomic_write.h"

#include <algorithm>
#include <utility>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "os/file_seam.h"

namespace os {

using seam::error_at;
using seam::injected;
using seam::temporary_owner;
using seam::temporary_prefix;
using seam::write_all;

// A device or a pipe (/dev/stdout) cannot be replaced by a new file: it is
// written straight.
WriteError seam::write_through(const std::string& path, std::string_view content, const WriteHook& fault)
{
    int err = 0;
    int fd = injected(fault, WriteStep::create, err) ? -1 : ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return error_at(WriteStep::create, err ? err : errno);
    if (!write_all(fd, content, err, fault)) {
        ::close(fd);
        return error_at(WriteStep::write, err);
    }
    if (::close(fd) != 0) return error_at(WriteStep::close, errno);
    return {};
}

void remove_stale_temporaries(const std::string& dir, const std::string& base)
{
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        pid_t pid = static_cast<pid_t>(temporary_owner(e->d_name, base));
        if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        struct stat st;
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

namespace {

// What a write of path replaces: the file itself, or with links followed
// the file a link names.
std::string target_of(const std::string& path, Special special)
{
    if (special == Special::replace) return path;
    struct stat lst;
    if (::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            std::string target = real;
            std::free(real);
            return target;
        }
    }
    return path;
}

}  // namespace

// Keep the mode of the file being replaced, else the usual 0666 & ~umask.
int seam::give_rights(int fd, const std::string& path, bool& replacing)
{
    struct stat st;
    replacing = ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    mode_t mode;
    if (replacing) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    return ::fchmod(fd, mode) != 0 ? errno : 0;
}

Fd create_temporary(const std::string& path, std::string& tmp, std::string& reason)
{
    tmp = directory_part(path) + temporary_prefix(base_name(path)) + std::to_string(::getpid()) + "-XXXXXX";
    // mkostemp creates with O_EXCL: a name that exists, a link included, is
    // never opened.
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        tmp.clear();
    }
    return Fd(fd);
}

int seam::flush_fd(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

PreparedWrite prepare_write(const std::string& path, std::string_view content, const WriteOptions& options)
{
    PreparedWrite p;
    p.size_ = content.size();
    p.before_replace_ = options.before_replace;
    p.fault_ = options.fault;
    // A pipe or a device is written straight; check_writable refuses
    // whatever else cannot be replaced.
    struct stat st;
    if (options.special == Special::through && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
        !S_ISDIR(st.st_mode)) {
        p.path_ = path;
        p.straight_ = true;
        p.through_ = content;
        return p;
    }
    p.path_ = target_of(path, options.special);
    p.error = seam::prepare_replacing(p.path_, content, options, p.tmp_, p.replacing_);
    return p;
}

int seam::replace_with(const std::string& tmp, const std::string& path)
{
    return ::rename(tmp.c_str(), path.c_str()) == 0 ? 0 : errno;
}

void seam::remove_name(const std::string& path) { ::unlink(path.c_str()); }

std::string check_writable(const std::string& path, Special special)
{
    if (path.empty()) return std::strerror(ENOENT);
    struct stat st;
    bool found = special == Special::replace ? ::lstat(path.c_str(), &st) == 0 : ::stat(path.c_str(), &st) == 0;
    if (found) {
        if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
        if (!S_ISREG(st.st_mode) && special == Special::refuse) return NOT_REGULAR;
        // A pipe or a device is written straight: only it need be writable.
        if (!S_ISREG(st.st_mode) && special == Special::through)
            return ::access(path.c_str(), W_OK) != 0 ? std::strerror(errno) : std::string();
        if (S_ISREG(st.st_mode) && special != Special::replace && ::access(path.c_str(), W_OK) != 0)
            return std::strerror(errno);
    }
    // The temporary file goes beside the file that is replaced: with links
    // followed, the one a link names.
    if (::access(directory_of(target_of(path, special)).c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
    return {};
}

}  // namespace os
