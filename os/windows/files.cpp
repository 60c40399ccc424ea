#include "os/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "os/file_seam.h"
#include "os/windows/wide.h"

namespace os {

long seam::read_some(int fd, char* buf, std::size_t size)
{
    return ::_read(fd, buf, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}

long seam::write_some(int fd, const char* buf, std::size_t size)
{
    return ::_write(fd, buf, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}

int seam::close_fd(int fd) { return ::_close(fd) == 0 ? 0 : errno; }

Fd open_for_reading(const std::string& path, Special special, std::string& reason)
{
    reason.clear();
    std::wstring name = windows::wide(path);
    DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        reason = std::strerror(EISDIR);
        return {};
    }
    // Opened without waiting: a pipe or a device is looked at through its
    // handle before anything is read from it.
    HANDLE h = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        reason = std::strerror(windows::errno_of(::GetLastError()));
        return {};
    }
    if (special != Special::through && ::GetFileType(h) != FILE_TYPE_DISK) {
        ::CloseHandle(h);
        reason = NOT_REGULAR;
        return {};
    }
    int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(h);
        reason = std::strerror(EMFILE);
    }
    return Fd(fd);
}

long long regular_size(int fd)
{
    HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    LARGE_INTEGER size;
    if (h == INVALID_HANDLE_VALUE || ::GetFileType(h) != FILE_TYPE_DISK || !::GetFileSizeEx(h, &size)) return -1;
    return size.QuadPart;
}

long long regular_size_of(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(windows::wide(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
        return -1;
    return static_cast<long long>((static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

bool exists(const std::string& path)
{
    return ::GetFileAttributesW(windows::wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool is_folder(const std::string& path)
{
    DWORD a = ::GetFileAttributesW(windows::wide(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {

bool identity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info)
{
    HANDLE h = ::CreateFileW(windows::wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = ::GetFileInformationByHandle(h, &info);
    ::CloseHandle(h);
    return ok;
}

std::size_t last_separator(const std::string& path) { return path.find_last_of("/\\"); }

}  // namespace

bool same_file(const std::string& a, const std::string& b)
{
    BY_HANDLE_FILE_INFORMATION ia, ib;
    return identity(a, ia) && identity(b, ib) && ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

std::string directory_of(const std::string& path)
{
    std::size_t slash = last_separator(path);
    if (slash == std::string::npos) return ".";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string base_name(const std::string& path)
{
    std::size_t slash = last_separator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace os
