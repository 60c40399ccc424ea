// Raw image backups: every read keeps the image it got and every write the
// image it is about to send, as backups/YYYYMMDD-HHMMSS-read.img or
// -write.img in the state directory.
#pragma once

#include <string>
#include <vector>

#include "image/layout.h"

namespace image {

enum class BackupKind { READ, WRITE };

// The backup folder, ending in "/"; empty when there is no state directory.
std::string backup_dir();

// Keeps img as a new backup named after the local time (a second backup in
// the same second gets -2, -3, ... before ".img"). The path of the file, or
// "" when it could not be written; reason then says why.
std::string keep_backup(const Image& img, BackupKind kind, std::string& reason);

// The backup files, oldest first.
std::vector<std::string> list_backups();

// The 2048 bytes of an image file, or the reason it is not one.
bool read_image_file(const std::string& path, Image& img, std::string& reason);

}  // namespace image
