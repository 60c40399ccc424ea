#include "os/atomic_write.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

WriteHook hook;

// True when a test has made this step fail; the step is then not run.
bool injected(WriteStep step, int& err, std::size_t written = 0)
{
    if (!hook) return false;
    err = hook(step, written);
    return err != 0;
}

std::string directory_of(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes all of content to fd, a block at a time; false with err set when it could not.
bool write_all(int fd, std::string_view content, int& err)
{
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        if (injected(WriteStep::write, err, content.size() - left)) return false;
        ssize_t n = ::write(fd, p, std::min(left, WRITE_BLOCK));
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

WriteError error_at(WriteStep step, int err) { return WriteError{step, std::strerror(err)}; }

// A device or a pipe (/dev/stdout) cannot be replaced by a new file: it is
// written straight.
WriteError write_through(const std::string& path, std::string_view content)
{
    int err = 0;
    int fd = injected(WriteStep::create, err) ? -1 : ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return error_at(WriteStep::create, err ? err : errno);
    if (!write_all(fd, content, err)) {
        ::close(fd);
        return error_at(WriteStep::write, err);
    }
    if (::close(fd) != 0) return error_at(WriteStep::close, errno);
    return {};
}

WriteError write_replacing(const std::string& path, std::string_view content);

}  // namespace

WriteError write_file(const std::string& path, std::string_view content)
{
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return write_through(path, content);
    // A symbolic link is followed: the file it names is replaced and the
    // link stays.
    struct stat lst;
    if (::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            std::string target = real;
            std::free(real);
            return write_replacing(target, content);
        }
    }
    return write_replacing(path, content);
}

void set_write_hook(WriteHook h) { hook = std::move(h); }

void inject_write_failure(WriteStep step, int err)
{
    if (step == WriteStep::none) hook = nullptr;
    else hook = [step, err](WriteStep s, std::size_t) { return s == step ? err : 0; };
}

std::string check_writable(const std::string& path)
{
    if (path.empty()) return std::strerror(ENOENT);
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
        if (::access(path.c_str(), W_OK) != 0) return std::strerror(errno);
    }
    if (::access(directory_of(path).c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
    return {};
}

namespace {

WriteError write_replacing(const std::string& path, std::string_view content)
{
    auto error = error_at;
    if (std::string why = check_writable(path); !why.empty()) return {WriteStep::create, why};

    std::size_t slash = path.rfind('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string tmp = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "." +
                      base + ".XXXXXX";

    int err = 0;
    int fd = injected(WriteStep::create, err) ? -1 : ::mkstemp(tmp.data());
    if (fd < 0) return error(WriteStep::create, err ? err : errno);
    auto fail = [&](WriteStep step) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return error(step, err);
    };
    // Keep the mode of the file being replaced, else the usual 0666 & ~umask.
    struct stat st;
    mode_t mode;
    if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) {
        err = errno;
        return fail(WriteStep::create);
    }
    if (!write_all(fd, content, err)) return fail(WriteStep::write);
    if (injected(WriteStep::flush, err, content.size()) || (::fsync(fd) != 0 && (err = errno)))
        return fail(WriteStep::flush);
    // The descriptor is gone after close, whatever it reports.
    bool closed = ::close(fd) == 0;
    if (!closed) err = errno;
    if (injected(WriteStep::close, err, content.size()) || !closed) {
        ::unlink(tmp.c_str());
        return error(WriteStep::close, err);
    }
    if (injected(WriteStep::rename, err, content.size()) || (::rename(tmp.c_str(), path.c_str()) != 0 && (err = errno))) {
        ::unlink(tmp.c_str());
        return error(WriteStep::rename, err);
    }
    return {};
}

}  // namespace

std::string atomic_write(const std::string& path, std::string_view content)
{
    return write_file(path, content).reason;
}

}  // namespace os
