// Raw image backups: every read keeps the image it got and every write the
// image it is about to send, as backups/YYYYMMDD-HHMMSS-read.img or
// -write.img in the state directory.
#pragma once

#include <string>

#include "image/layout.h"

namespace image {

enum class BackupKind { READ, WRITE };

// Keeps img as a new backup named after the local time (a second backup in
// the same second gets -2, -3, ... before ".img"; program/backups.h). The
// path of the file, or "" when it could not be written; reason then says why.
std::string keep_backup(const Image& img, BackupKind kind, std::string& reason);

// The 2048 bytes of an image file, or the reason it is not one.
bool read_image_file(const std::string& path, Image& img, std::string& reason);

}  // namespace image
