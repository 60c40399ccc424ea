#include "image/backup.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "program/backups.h"

namespace image {

std::string keep_backup(const Image& img, BackupKind kind, std::string& reason)
{
    return program::keep_backup(program::BackupFolder::IMAGES, kind == BackupKind::READ ? "read.img" : "write.img",
                                std::string_view(reinterpret_cast<const char*>(img.data()), img.size()), reason);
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
