#include "os/folder.h"

#include <cstring>
#include <windows.h>

#include "os/windows/wide.h"

namespace os {

namespace {

// FILETIME counts 100 ns from 1601; the program counts from 1970.
constexpr std::int64_t FROM_1601_TO_1970 = 116444736000000000;

std::int64_t unix_ns(const FILETIME& t)
{
    std::int64_t ticks = (std::int64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime;
    return (ticks - FROM_1601_TO_1970) * 100;
}

}  // namespace

std::vector<FolderFile> regular_files(const std::string& dir, bool (*wanted)(std::string_view name))
{
    std::vector<FolderFile> found;
    std::string folder = dir.empty() || dir.back() == '/' || dir.back() == '\\' ? dir : dir + "\\";
    WIN32_FIND_DATAW entry;
    HANDLE search = ::FindFirstFileW(windows::wide(folder + "*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return found;
    do {
        if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))
            continue;
        std::string name = windows::utf8(entry.cFileName);
        if (wanted(name)) found.push_back({name, unix_ns(entry.ftLastWriteTime)});
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    return found;
}

std::size_t count_named(const std::string& dir, bool (*wanted)(std::string_view name))
{
    // The listing carries each file's times already.
    return regular_files(dir, wanted).size();
}

std::int64_t now_ns()
{
    FILETIME now;
    ::GetSystemTimePreciseAsFileTime(&now);
    return unix_ns(now);
}

std::tm local_time(std::time_t t)
{
    std::tm local{};
    ::localtime_s(&local, &t);
    return local;
}

bool remove_file(const std::string& path) { return ::DeleteFileW(windows::wide(path).c_str()); }

std::string make_folder(const std::string& path)
{
    if (::CreateDirectoryW(windows::wide(path).c_str(), nullptr)) return {};
    return std::strerror(windows::errno_of(::GetLastError()));
}

void remove_empty_folder(const std::string& path) { ::RemoveDirectoryW(windows::wide(path).c_str()); }

}  // namespace os
