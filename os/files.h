// Opening and reading files by name on Linux: what a name turns out to be
// (a regular file, a directory, a FIFO, a device) is found out without ever
// blocking on it, and two names are told to be the same file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace os {

// The reason given for a name that is not a regular file.
constexpr const char* NOT_REGULAR = "it is not a regular file";

// What is done with a name that is neither a regular file nor a directory.
enum class Special {
    // A pipe, a FIFO or a device is read or written straight, waiting for it
    // as such a file does (the commands: <(...), >(gzip > x.gz), /dev/stdout).
    through,
    // Refused with NOT_REGULAR, and never waited for (the full screen and
    // EEP.CFG, whose keyboard must stay alive).
    refuse,
    // Writing only: whatever is there (a planted link, a FIFO) is replaced by
    // the new file, never followed or opened (the dumps and the backups).
    replace,
};

// A descriptor, closed once when it goes.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { close(); }
    Fd(Fd&& o) noexcept : fd_(o.release()) {}
    Fd& operator=(Fd&& o) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release();
    void close();

private:
    int fd_ = -1;
};

// Opens path for reading. A directory is always refused ("Is a directory").
// With Special::refuse only a regular file is opened, and the name is
// looked at before it is opened and again through the descriptor, which is
// opened without blocking: a FIFO, a device or a socket never holds the
// program up. On failure the descriptor is empty and reason says why.
Fd open_for_reading(const std::string& path, Special special, std::string& reason);

// Reads fd to its end into out, at most limit bytes: more is true when the
// file holds more than that (nothing beyond limit + 1 bytes is read). False
// with reason set when a read failed.
bool read_all(int fd, std::string& out, std::size_t limit, bool& more, std::string& reason);

// The size of an open regular file, or -1 when it is not one.
long long regular_size(int fd);
// The size of the regular file path names (links followed), found without
// opening it (the writer of a FIFO loses nothing); -1 when it is no
// regular file or not there.
long long regular_size_of(const std::string& path);

// Whether path names something (links followed).
bool exists(const std::string& path);

// Whether path names a folder (links followed).
bool is_folder(const std::string& path);

// True when both names exist and are the same file (device and inode, links
// followed): writing one would overwrite the other.
bool same_file(const std::string& a, const std::string& b);

// The directory part of path ("." when it has none) and the name after the
// last slash.
std::string directory_of(const std::string& path);
std::string base_name(const std::string& path);
// The directory part of path with its last separator, "" when it has none:
// what goes before another name in the same directory.
std::string directory_part(const std::string& path);

// name in the folder dir: one separator between them (the system's own,
// when dir does not end in one already).
std::string in_folder(const std::string& dir, const std::string& name);

// Whether a file of this name, in any folder, would be a device instead:
// on Windows CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9, whatever
// their case and extension (COM5.EEP is COM5); no name on POSIX.
bool names_a_device(std::string_view file_name);

}  // namespace os
