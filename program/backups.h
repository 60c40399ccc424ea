// The backups kept in the state directory: the image of every read and
// write in backups/, and every channel-table file that a save replaced in
// backups/files/. Each is a new file named after the local time and what it
// holds (YYYYMMDD-HHMMSS-NAME); a folder keeps its newest BACKUPS_KEPT.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace program {

constexpr std::size_t BACKUPS_KEPT = 100;

// The largest file whose old content a save keeps before it replaces it.
constexpr std::size_t FILE_BACKUP_LIMIT = 16 * 1024 * 1024;

enum class BackupFolder { IMAGES, FILES };

// The folder, ending in the system's separator, created (mode 0700) when missing; the error
// names the directory and why it cannot be had.
base::Result<std::string> backup_folder(BackupFolder folder);

// Keeps content as a new backup YYYYMMDD-HHMMSS-NAME in the folder (a name
// taken in the same second gets -2, -3, ... before its extension), then
// removes all but the newest kept (BACKUPS_KEPT, or more for a fleet whose
// radios' backups must all stay) of the folder. The path of the backup, or
// why it could not be kept.
base::Result<std::string> keep_backup(BackupFolder folder, const std::string& name, std::string_view content,
                                      std::size_t kept = BACKUPS_KEPT);

// Where a new backup of name goes: the folder (made when missing), and the
// file's name there before its extension (the time now, then name, cut
// short to leave room for a number) and its extension.
struct BackupPlace {
    std::string dir;  // ending in the system's separator
    std::string stem;
    std::string ext;
};
base::Result<BackupPlace> backup_place(BackupFolder folder, const std::string& name);

// Removes all but the newest kept (at least BACKUPS_KEPT) backups of dir.
void prune_backups(const std::string& dir, std::size_t kept);

// Keeps the file at path in backups/files/ under its own name; as
// keep_backup.
base::Result<std::string> keep_file_backup(const std::string& path);

// Whether a file name (no directory) is a backup's: YYYYMMDD-HHMMSS- and a
// name.
bool is_backup_name(std::string_view file_name);

// The backups of a folder, oldest first.
std::vector<std::string> list_backups(BackupFolder folder);

}  // namespace program
