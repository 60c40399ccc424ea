/*
 * Names, stores and recognises image backups, and loads an image file back into memory.
 * keep_backup builds a name from label and kind and leaves the writing to program::keep_backup;
 * parse_backup_name takes such a name apart again. Both directions use the same kind names and
 * extension, so a change to the format must suit both.
 */
#include "image/backup.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "program/backups.h"

namespace image {

namespace {

// The order counts: index 0 is READ and 1 is WRITE in both backup_name and parse_backup_name.
constexpr std::string_view KIND_NAMES[] = {"read", "write"};
constexpr std::string_view IMAGE_EXTENSION = ".img";

}  // namespace

std::string backup_label(std::string_view label)
{
    std::string safe(label.substr(0, BACKUP_LABEL_MAX));
    for (std::size_t i = 0; i < safe.size(); ++i) {
        char c = safe[i];
        // Works byte by byte, so a two-byte UTF-8 letter becomes "__". "-a.b" becomes "_a.b": the
        // dot is not in front and stays.
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '+' || ((c == '.' || c == '-') && i > 0);
        if (!plain) safe[i] = '_';
    }
    return safe;
}

std::string backup_name(BackupKind kind, const std::string& label)
{
    std::string name(KIND_NAMES[kind == BackupKind::READ ? 0 : 1]);
    // Label "radio 3" with WRITE gives "radio_3-write.img".
    if (!label.empty()) name = backup_label(label) + "-" + name;
    return name + std::string(IMAGE_EXTENSION);
}

std::string keep_backup(const Image& img, BackupKind kind, const std::string& label, std::string& reason,
                        std::size_t folder_keeps)
{
    base::Result<std::string> kept =
        program::keep_backup(program::BackupFolder::IMAGES, backup_name(kind, label),
                             std::string_view(reinterpret_cast<const char*>(img.data()), img.size()), folder_keeps);
    if (kept) return *kept;
    reason = kept.error().text;
    return {};
}

std::optional<BackupName> parse_backup_name(std::string_view name)
{
    // 16 is the length of "YYYYMMDD-HHMMSS-". The size test also keeps the subtraction below from
    // wrapping round.
    if (!program::is_backup_name(name) || name.size() < 16 + IMAGE_EXTENSION.size() || !name.ends_with(IMAGE_EXTENSION))
        return std::nullopt;
    // "YYYYMMDD-HHMMSS-radio3-write-2.img" leaves "radio3-write-2"; the number is dropped next,
    // and the label "radio3" remains.
    std::string_view rest = name.substr(16, name.size() - 16 - IMAGE_EXTENSION.size());
    // The number of a name taken in the same second: -2, -3, ...
    if (std::size_t dash = rest.rfind('-'); dash != std::string_view::npos && dash + 1 < rest.size() &&
                                            rest.find_first_not_of("0123456789", dash + 1) == std::string_view::npos)
        rest = rest.substr(0, dash);
    for (std::size_t k = 0; k < 2; ++k) {
        std::string_view kind = KIND_NAMES[k];
        BackupName found{k == 0 ? BackupKind::READ : BackupKind::WRITE, ""};
        if (rest == kind) return found;
        // The kind is matched at the end, so a label may hold dashes itself: "a-read-write" is a
        // write of "a-read". An empty label, as in "-write", is refused.
        if (rest.size() > kind.size() + 1 && rest.ends_with(kind) && rest[rest.size() - kind.size() - 1] == '-') {
            found.label = std::string(rest.substr(0, rest.size() - kind.size() - 1));
            return found;
        }
    }
    return std::nullopt;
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
    // Saved before fclose, which may change errno.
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
    // img is touched only here, so a failure leaves it as it was.
    std::copy_n(buf.begin(), IMAGE_SIZE, img.begin());
    return true;
}

}  // namespace image
