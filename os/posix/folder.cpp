/*
 * Lists, counts, makes and removes the entries of folders and reads the clock, each call on its
 * own with nothing kept between them. Both walks of a folder put each name to the caller's test,
 * but only the listing asks the system about the file behind it.
 */
#include "os/folder.h"

#include <dirent.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

std::vector<FolderFile> regular_files(const std::string& dir, bool (*wanted)(std::string_view name))
{
    std::vector<FolderFile> found;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return found;
    while (dirent* e = ::readdir(d)) {
        struct stat st;
        // The name is tested first, which saves a stat for each file not wanted. A file that
        // vanished since readdir fails the stat and is passed over.
        if (!wanted(e->d_name) || ::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        // Widened to 64 bits before the multiplication: 2 s and 5 ns give 2000000005, near the end
        // of 32 bits.
        found.push_back({e->d_name, std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec});
    }
    ::closedir(d);
    return found;
}

std::size_t count_named(const std::string& dir, bool (*wanted)(std::string_view name))
{
    std::size_t n = 0;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    while (dirent* e = ::readdir(d)) n += wanted(e->d_name);
    ::closedir(d);
    return n;
}

std::int64_t now_ns()
{
    struct timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

std::tm local_time(std::time_t t)
{
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

bool remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::string make_folder(const std::string& path)
{
    // The umask takes its bits from 0777.
    return ::mkdir(path.c_str(), 0777) == 0 ? std::string() : std::strerror(errno);
}

// rmdir itself refuses a folder that still has entries, and that failure is ignored.
void remove_empty_folder(const std::string& path) { ::rmdir(path.c_str()); }

}  // namespace os
