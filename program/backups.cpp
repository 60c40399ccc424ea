#include "program/backups.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <ctime>
#include <tuple>
#include <utility>

#include "os/files.h"
#include "os/folder.h"
#include "os/unique_file.h"
#include "program/paths.h"

namespace program {

namespace {

std::string stamp_now()
{
    std::tm local = os::local_time(std::time(nullptr));
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

// The longest name of a file in a backup's name: a directory entry holds
// 255 bytes, of which the time and its dash take 16 and a number for a
// name taken in the same second ("-10000") at most 6.
constexpr std::size_t NAME_ROOM = 255 - 16 - 6;

struct Found {
    bool ahead;  // written later than now: before the clock was set back
    std::int64_t written;
    std::string path;
    bool operator<(const Found& o) const
    {
        if (ahead != o.ahead) return ahead;
        return std::tie(written, path) < std::tie(o.written, o.path);
    }
};

// The backups of dir, oldest first: ordered by the time the file was
// written, since within one second the names alone do not tell (-read-2 may
// come after -write). Those written "later" than now come first: after the
// clock went back they would otherwise outlive every new backup, which the
// pruning would remove the moment it was made.
std::vector<Found> backups_in(const std::string& dir)
{
    std::vector<Found> found;
    constexpr std::int64_t SECOND = 1000000000;
    std::int64_t now = os::now_ns() / SECOND;
    for (os::FolderFile& f : os::regular_files(dir, is_backup_name)) {
        bool ahead = f.written_ns / SECOND > now + 1;
        found.push_back({ahead, f.written_ns, dir + f.name});
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

void prune_backups(const std::string& dir, std::size_t kept)
{
    kept = std::max(kept, BACKUPS_KEPT);
    // A fleet keeps a backup a radio: while the folder holds no more than
    // it keeps, only the names are read.
    if (os::count_named(dir, is_backup_name) <= kept) return;
    std::vector<Found> found = backups_in(dir);
    for (std::size_t i = 0; i + kept < found.size(); ++i) os::remove_file(found[i].path);
}

bool is_backup_name(std::string_view name)
{
    if (name.size() <= 16 || name[8] != '-' || name[15] != '-') return false;
    for (std::size_t i = 0; i < 15; ++i)
        if (i != 8 && (name[i] < '0' || name[i] > '9')) return false;
    return true;
}

base::Result<std::string> backup_folder(BackupFolder folder)
{
    std::string reason;
    std::string state = state_dir(reason);
    if (state.empty()) return base::fail(reason);
    std::string dir = os::in_folder(state, "backups");
    if (folder == BackupFolder::FILES) dir = os::in_folder(dir, "files");
    if (!make_dirs(dir, 0700)) {
        int code = errno;
        return base::fail(dir + ": " + std::strerror(code), code);
    }
    return os::in_folder(dir, "");  // with the separator after it
}

base::Result<BackupPlace> backup_place(BackupFolder folder, const std::string& name)
{
    base::Result<std::string> folder_path = backup_folder(folder);
    if (!folder_path) return folder_path.error();
    std::size_t dot = name.rfind('.');
    if (dot == 0 || dot == std::string::npos) dot = name.size();
    std::string stem = name.substr(0, dot), ext = name.substr(dot);
    // A name may take all that a directory entry holds: cut short, it leaves
    // room for the time before it and a number after it.
    if (stem.size() + ext.size() > NAME_ROOM) {
        if (ext.size() > NAME_ROOM / 2) stem += std::exchange(ext, {});
        stem.resize(NAME_ROOM - ext.size());
    }
    return BackupPlace{*folder_path, stamp_now() + "-" + stem, ext};
}

base::Result<std::string> keep_backup(BackupFolder folder, const std::string& name, std::string_view content,
                                      std::size_t kept)
{
    base::Result<BackupPlace> place = backup_place(folder, name);
    if (!place) return place.error();
    std::string reason;
    std::string path = os::create_unique(place->dir, place->stem, place->ext, content, reason);
    if (path.empty()) return base::fail(reason);
    prune_backups(place->dir, kept);
    return path;
}

base::Result<std::string> keep_file_backup(const std::string& path)
{
    std::string text, reason;
    bool more = false;
    os::Fd fd = os::open_for_reading(path, os::Special::refuse, reason);
    if (!fd || !os::read_all(fd.get(), text, FILE_BACKUP_LIMIT, more, reason)) return base::fail(reason);
    if (more) return base::fail("it is too large to be kept as a backup", EFBIG);
    return keep_backup(BackupFolder::FILES, os::base_name(path), text);
}

std::vector<std::string> list_backups(BackupFolder folder)
{
    std::vector<std::string> names;
    base::Result<std::string> dir = backup_folder(folder);
    if (!dir) return names;
    for (Found& f : backups_in(*dir)) names.push_back(std::move(f.path));
    return names;
}

}  // namespace program
