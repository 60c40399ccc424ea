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

namespace os {

namespace {

// True when a test has made this step fail; the step is then not run.
bool injected(const WriteHook& fault, WriteStep step, int& err, std::size_t written = 0)
{
    if (!fault) return false;
    err = fault(step, written);
    return err != 0;
}

// Writes all of content to fd, a block at a time; false with err set when it could not.
bool write_all(int fd, std::string_view content, int& err, const WriteHook& fault)
{
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        if (injected(fault, WriteStep::write, err, content.size() - left)) return false;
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
WriteError write_through(const std::string& path, std::string_view content, const WriteHook& fault)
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

// The start of the names of the temporary files of writes of base: a name
// cut short when it is long, so that the temporary name still fits.
std::string temporary_prefix(const std::string& base) { return "." + base.substr(0, 200) + ".eep-"; }

}  // namespace

void remove_stale_temporaries(const std::string& dir, const std::string& base)
{
    std::string prefix = temporary_prefix(base);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        std::string_view name = e->d_name;
        // .NAME.eep-PID-XXXXXX: PID-XXXXXX follows the prefix of base, or
        // for any name the last ".eep-"
        std::size_t rest_at = prefix.size();
        if (base.empty()) {
            std::size_t mark = name.rfind(".eep-");
            if (!name.starts_with('.') || mark == 0 || mark == std::string_view::npos) continue;
            rest_at = mark + 5;
        } else if (!name.starts_with(prefix)) {
            continue;
        }
        std::string_view rest = name.substr(rest_at);
        std::size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string_view::npos || rest.size() != dash + 7) continue;
        if (!std::all_of(rest.begin(), rest.begin() + static_cast<long>(dash), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        if (dash > 9) continue;
        pid_t pid = static_cast<pid_t>(std::atol(std::string(rest.substr(0, dash)).c_str()));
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

// Prepares the replacement of path: the temporary file tmp written, flushed
// and closed; replacing tells whether path is an existing regular file.
WriteError prepare_replacing(const std::string& path, std::string_view content,
                             const WriteOptions& options, std::string& tmp, bool& replacing)
{
    if (std::string why = check_writable(path, options.special); !why.empty()) return {WriteStep::create, why};
    remove_stale_temporaries(directory_of(path), base_name(path));

    std::string why;
    int err = 0;
    if (injected(options.fault, WriteStep::create, err)) return error_at(WriteStep::create, err);
    Fd fd = create_temporary(path, tmp, why);
    if (!fd) return {WriteStep::create, why};
    auto fail = [&](WriteStep step, std::string reason) {
        fd.close();
        ::unlink(tmp.c_str());
        tmp.clear();
        return WriteError{step, std::move(reason)};
    };
    // Keep the mode of the file being replaced, else the usual 0666 & ~umask.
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
    if (::fchmod(fd.get(), mode) != 0) return fail(WriteStep::create, std::strerror(errno));
    WriteStep step = WriteStep::none;
    if (!write_and_flush(fd.get(), content, step, why, options.fault)) return fail(step, why);
    // The descriptor is gone after close, whatever it reports.
    bool closed = ::close(fd.release()) == 0;
    if (!closed) err = errno;
    if (injected(options.fault, WriteStep::close, err, content.size()) || !closed) return fail(WriteStep::close, std::strerror(err));
    return {};
}

}  // namespace

Fd create_temporary(const std::string& path, std::string& tmp, std::string& reason)
{
    std::string base = base_name(path);
    std::string dir = path.substr(0, path.size() - base.size());  // with its slash, "" for none
    tmp = dir + temporary_prefix(base) + std::to_string(::getpid()) + "-XXXXXX";
    // mkostemp creates with O_EXCL: a name that exists, a link included, is
    // never opened.
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        tmp.clear();
    }
    return Fd(fd);
}

bool write_and_flush(int fd, std::string_view content, WriteStep& step, std::string& reason, const WriteHook& fault)
{
    int err = 0;
    if (!write_all(fd, content, err, fault)) {
        step = WriteStep::write;
    } else if (injected(fault, WriteStep::flush, err, content.size()) || (::fsync(fd) != 0 && (err = errno))) {
        step = WriteStep::flush;
    } else {
        return true;
    }
    reason = std::strerror(err);
    return false;
}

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
    p.error = prepare_replacing(p.path_, content, options, p.tmp_, p.replacing_);
    return p;
}

WriteError PreparedWrite::keep_old()
{
    if (error || straight_ || std::exchange(kept_, true)) return error;
    if (tmp_.empty()) return error = {WriteStep::create, std::strerror(EINVAL)};
    if (!replacing_ || !before_replace_) return {};
    int err = 0;
    if (injected(fault_, WriteStep::keep, err, size_)) error = error_at(WriteStep::keep, err);
    else if (std::string reason = before_replace_(path_); !reason.empty()) error = {WriteStep::keep, reason};
    if (error) discard();
    return error;
}

WriteError PreparedWrite::commit()
{
    if (error) return error;
    if (straight_) {
        straight_ = false;
        return write_through(path_, std::exchange(through_, {}), fault_);
    }
    if (WriteError e = keep_old()) return e;
    if (tmp_.empty()) return {WriteStep::create, std::strerror(EINVAL)};
    int err = 0;
    auto fail = [&](WriteStep step, std::string reason) {
        discard();
        return WriteError{step, std::move(reason)};
    };
    if (injected(fault_, WriteStep::rename, err, size_) || (::rename(tmp_.c_str(), path_.c_str()) != 0 && (err = errno)))
        return fail(WriteStep::rename, std::strerror(err));
    tmp_.clear();
    return {};
}

void PreparedWrite::discard()
{
    if (!tmp_.empty()) ::unlink(tmp_.c_str());
    tmp_.clear();
}

PreparedWrite::~PreparedWrite() { discard(); }

PreparedWrite::PreparedWrite(PreparedWrite&& o) noexcept { *this = std::move(o); }

PreparedWrite& PreparedWrite::operator=(PreparedWrite&& o) noexcept
{
    if (this != &o) {
        discard();
        error = std::move(o.error);
        path_ = std::move(o.path_);
        tmp_ = std::exchange(o.tmp_, {});
        through_ = std::move(o.through_);
        straight_ = std::exchange(o.straight_, false);
        replacing_ = o.replacing_;
        kept_ = o.kept_;
        size_ = o.size_;
        before_replace_ = std::move(o.before_replace_);
        fault_ = std::move(o.fault_);
    }
    return *this;
}

WriteError write_file(const std::string& path, std::string_view content, const WriteOptions& options)
{
    PreparedWrite p = prepare_write(path, content, options);
    return p.commit();
}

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

std::string atomic_write(const std::string& path, std::string_view content, const WriteOptions& options)
{
    return write_file(path, content, options).reason;
}

}  // namespace os
