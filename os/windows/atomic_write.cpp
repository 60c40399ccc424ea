#include "os/atomic_write.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <random>
#include <utility>
#include <windows.h>

#include "os/windows/wide.h"
#include "os/file_seam.h"

namespace os {

using seam::error_at;
using seam::injected;
using seam::remove_name;
using seam::temporary_owner;
using seam::temporary_prefix;
using seam::write_all;

namespace {

int last_errno() { return windows::errno_of(::GetLastError()); }

// What stands at a name: nothing, a directory, a file on a disk, or
// something else (a device such as NUL or CON, a pipe).
enum class Kind { none, directory, file, other };

Kind kind_of(const std::string& path)
{
    std::wstring name = windows::wide(path);
    DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // A device answers to its name without being a file.
        HANDLE h = ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return Kind::none;
        ::CloseHandle(h);
        return Kind::other;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::directory : Kind::file;
}

bool read_only(const std::string& path)
{
    DWORD attributes = ::GetFileAttributesW(windows::wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

}  // namespace

WriteError seam::write_through(const std::string& path, std::string_view content, const WriteHook& fault)
{
    int err = 0;
    if (injected(fault, WriteStep::create, err)) return error_at(WriteStep::create, err);
    HANDLE h = ::CreateFileW(windows::wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return error_at(WriteStep::create, last_errno());
    int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(h);
        return error_at(WriteStep::create, EMFILE);
    }
    if (!write_all(fd, content, err, fault)) {
        ::_close(fd);
        return error_at(WriteStep::write, err);
    }
    if (::_close(fd) != 0) return error_at(WriteStep::close, errno);
    return {};
}

namespace {

bool process_running(unsigned long pid)
{
    HANDLE h = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!h) return ::GetLastError() != ERROR_INVALID_PARAMETER;  // no such process
    bool running = ::WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    ::CloseHandle(h);
    return running;
}

}  // namespace

void seam::remove_name(const std::string& path) { ::DeleteFileW(windows::wide(path).c_str()); }

void remove_stale_temporaries(const std::string& dir, const std::string& base)
{
    std::string folder = dir.empty() || dir.back() == '/' || dir.back() == '\\' ? dir : dir + "/";
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW(windows::wide(folder + (base.empty() ? std::string(".*") : temporary_prefix(base) + "*")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        std::string name = windows::utf8(found.cFileName);
        unsigned long pid = static_cast<unsigned long>(temporary_owner(name, base));
        if (pid == 0 || pid == ::GetCurrentProcessId() || process_running(pid)) continue;
        remove_name(folder + name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

Fd create_temporary(const std::string& path, std::string& tmp, std::string& reason)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string start = directory_part(path) + temporary_prefix(base_name(path)) + std::to_string(::GetCurrentProcessId()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = start;
        for (int i = 0; i < 6; ++i) tmp += letters[random() % (sizeof letters - 1)];
        // CREATE_NEW: a name that exists is never opened.
        HANDLE h = ::CreateFileW(windows::wide(tmp).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            if (::GetLastError() == ERROR_FILE_EXISTS) continue;
            reason = std::strerror(last_errno());
            break;
        }
        int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDWR | _O_BINARY);
        if (fd >= 0) return Fd(fd);
        ::CloseHandle(h);
        remove_name(tmp);
        reason = std::strerror(EMFILE);
        break;
    }
    if (reason.empty()) reason = std::strerror(EEXIST);
    tmp.clear();
    return {};
}

int seam::flush_fd(int fd)
{
    return ::FlushFileBuffers(reinterpret_cast<HANDLE>(::_get_osfhandle(fd))) ? 0 : last_errno();
}

std::string check_writable(const std::string& path, Special special)
{
    if (path.empty()) return std::strerror(ENOENT);
    Kind kind = kind_of(path);
    if (kind == Kind::directory) return std::strerror(EISDIR);
    if (kind == Kind::other && special == Special::refuse) return NOT_REGULAR;
    if (kind == Kind::other && special == Special::through) return {};
    if (kind == Kind::file && special != Special::replace && read_only(path)) return std::strerror(EACCES);
    std::string dir = directory_part(path);
    if (!dir.empty() && kind_of(dir) != Kind::directory) return std::strerror(ENOENT);
    return {};
}

int seam::give_rights(int, const std::string& path, bool& replacing)
{
    // The new file has the folder's rights, as the old one had.
    replacing = kind_of(path) == Kind::file;
    return 0;
}

namespace {

// The name with the current folder in front, as the replacing calls take
// it: under wine ReplaceFileW refuses a name without its folder ("Not a
// directory"). The name as it is when it has no full form.
std::wstring full_name(const std::string& path)
{
    std::wstring name = windows::wide(path);
    DWORD n = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (n == 0) return name;
    std::wstring full(n, L'\0');
    DWORD got = ::GetFullPathNameW(name.c_str(), n, full.data(), nullptr);
    if (got == 0 || got >= n) return name;
    full.resize(got);
    return full;
}

}  // namespace

int seam::replace_with(const std::string& tmp, const std::string& path)
{
    std::wstring from = full_name(tmp), to = full_name(path);
    // ReplaceFileW keeps the replaced file's attributes and security; it
    // needs a file to replace, and MoveFileExW does the rest.
    if (::ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) return 0;
    DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_UNABLE_TO_REMOVE_REPLACED) return windows::errno_of(error);
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    return last_errno();
}

PreparedWrite prepare_write(const std::string& path, std::string_view content, const WriteOptions& options)
{
    PreparedWrite p;
    p.size_ = content.size();
    p.before_replace_ = options.before_replace;
    p.fault_ = options.fault;
    p.path_ = path;
    if (options.special == Special::through && kind_of(path) == Kind::other) {
        p.straight_ = true;
        p.through_ = content;
        return p;
    }
    p.error = seam::prepare_replacing(p.path_, content, options, p.tmp_, p.replacing_);
    return p;
}

}  // namespace os
