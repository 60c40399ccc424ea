// The files of a folder and the time of day, as a backup folder needs them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// A regular file of a folder and when it was last written (nanoseconds
// since 1970).
struct FolderFile {
    std::string name;
    std::int64_t written_ns = 0;
};

// The regular files of dir whose names wanted takes, in no order; a link is
// not followed and not listed. Empty when dir cannot be read.
std::vector<FolderFile> regular_files(const std::string& dir, bool (*wanted)(std::string_view name));

// How many entries of dir have a name that wanted takes, by their names
// alone where the system lists names without their files (a quick count
// of a large folder); 0 when dir cannot be read.
std::size_t count_named(const std::string& dir, bool (*wanted)(std::string_view name));

// The time now, in nanoseconds since 1970.
std::int64_t now_ns();

// The local time of day of t.
std::tm local_time(std::time_t t);

// Removes the file path; false when it could not.
bool remove_file(const std::string& path);

// Makes the folder path, whose parent is there; "" when it was made, else
// why not ("File exists", "No such file or directory").
std::string make_folder(const std::string& path);
// Removes the folder path when it is empty.
void remove_empty_folder(const std::string& path);

}  // namespace os
