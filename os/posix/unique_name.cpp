#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "os/file_seam.h"
#include "os/unique_file.h"

namespace os {

int seam::name_without_replacing(const std::string& tmp, const std::string& path)
{
    if (::link(tmp.c_str(), path.c_str()) == 0) {
        ::unlink(tmp.c_str());
        return 0;
    }
    int err = errno;
    if (err != EPERM && err != EOPNOTSUPP && err != ENOSYS) return err;
    // A file system without hard links: take the name with O_EXCL, then put
    // the content in place over the empty file.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    ::close(fd);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        err = errno;
        ::unlink(path.c_str());
        return err;
    }
    return 0;
}

// A new name is an entry of its directory: the directory's own flush puts
// every entry made since on the disk.
std::string flush_names(const std::string& dir)
{
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // A directory that cannot be flushed by itself (some file systems say
    // so) has its entries flushed with the files.
    if (err == EINVAL || err == EROFS) return {};
    return err ? std::strerror(err) : std::string();
}

}  // namespace os
