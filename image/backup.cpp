#include "image/backup.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <cstdio>
#include <sys/stat.h>

#include "os/atomic_write.h"
#include "program/paths.h"

namespace image {

std::string backup_dir()
{
    std::string state = program::state_dir();
    if (state.empty()) return {};
    std::string dir = state + "backups";
    if (!program::make_dirs(dir, 0700)) return {};
    return dir + "/";
}

std::string keep_backup(const Image& img, BackupKind kind, std::string& reason)
{
    std::string dir = backup_dir();
    if (dir.empty()) {
        reason = "no state directory for the backups";
        return {};
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = dir + stamp + (kind == BackupKind::READ ? "-read" : "-write");
    std::string path = base + ".img";
    struct stat st;
    for (int n = 2; ::lstat(path.c_str(), &st) == 0; ++n) path = base + "-" + std::to_string(n) + ".img";
    reason = os::atomic_write(path, std::string_view(reinterpret_cast<const char*>(img.data()), img.size()));
    return reason.empty() ? path : std::string();
}

std::vector<std::string> list_backups()
{
    std::vector<std::string> names;
    std::string dir = backup_dir();
    if (dir.empty()) return names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    // Ordered by the time the file was written: within one second the names
    // alone do not tell (-read-2 may come after -write).
    std::vector<std::pair<std::int64_t, std::string>> found;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        struct stat st;
        if (name.size() > 4 && name.ends_with(".img") && ::stat((dir + name).c_str(), &st) == 0)
            found.emplace_back(std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec, dir + name);
    }
    ::closedir(d);
    std::sort(found.begin(), found.end());
    for (auto& f : found) names.push_back(std::move(f.second));
    return names;
}

bool read_image_file(const std::string& path, Image& img, std::string& reason)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        reason = path + ": " + std::strerror(errno);
        return false;
    }
    std::array<std::uint8_t, IMAGE_SIZE + 1> buf{};  // one more shows a longer file
    std::size_t n = std::fread(buf.data(), 1, buf.size(), f);
    bool failed = std::ferror(f);
    int err = errno;
    std::fclose(f);
    if (failed) {
        reason = path + ": " + std::strerror(err);
        return false;
    }
    if (n != IMAGE_SIZE) {
        reason = path + " is not a radio image: it holds " + (n > IMAGE_SIZE ? "more than " : "") +
                 std::to_string(std::min(n, IMAGE_SIZE)) + " bytes, an image " + std::to_string(IMAGE_SIZE);
        return false;
    }
    std::copy_n(buf.begin(), IMAGE_SIZE, img.begin());
    return true;
}

}  // namespace image
