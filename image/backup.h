// Raw image backups: every read keeps the image it got and every write the
// image it is about to send, as backups/YYYYMMDD-HHMMSS-read.img or
// -write.img in the state directory. A transfer that is one of several (a
// port of a fleet, a radio of a repeated write) puts the name of its radio
// before the kind, so that each backup can be found again:
// YYYYMMDD-HHMMSS-radio3-write.img.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "image/layout.h"
#include "program/backups.h"

namespace image {

enum class BackupKind { READ, WRITE };

// Keeps img as a new backup named after the local time, the radio (label,
// made fit for a file name: "" for none) and the kind (a second backup of
// the same name in the same second gets -2, -3, ... before ".img";
// program/backups.h). The path of the file, or "" when it could not be
// written; reason then says why.
// folder_keeps: how many backups the folder keeps at least (see
// program::keep_backup).
std::string keep_backup(const Image& img, BackupKind kind, const std::string& label, std::string& reason,
                        std::size_t folder_keeps = program::BACKUPS_KEPT);

// The name keep_backup gives program::keep_backup for a backup of kind
// for the radio label: "label-write.img", "read.img".
std::string backup_name(BackupKind kind, const std::string& label);

// The longest label a backup's name carries: with the time, the kind and a
// number for a name taken in the same second it fits a directory entry.
constexpr std::size_t BACKUP_LABEL_MAX = 200;

// label fit for a file name: every byte other than letters, digits, '.',
// '_', '+' and '-' becomes '_', and a leading '.' or '-' too; cut to
// BACKUP_LABEL_MAX bytes.
std::string backup_label(std::string_view label);

// What the name of an image backup tells.
struct BackupName {
    BackupKind kind = BackupKind::READ;
    std::string label;  // "" for a transfer of one radio
};

// Reads the file name (no directory) of an image backup; nothing for a name
// that is no image backup's.
std::optional<BackupName> parse_backup_name(std::string_view file_name);

// The 2048 bytes of an image file, or the reason it is not one.
bool read_image_file(const std::string& path, Image& img, std::string& reason);

}  // namespace image
