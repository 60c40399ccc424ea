// Files that never replace one another: each is created under a name of its
// own, taking the next of NAME, NAME-2, NAME-3, ... that is free.
#pragma once

#include <string>
#include <string_view>

namespace os {

// Writes content into a new file in dir (ending in "/") named stem + ext,
// or stem-2 + ext, stem-3 + ext, ... when that name is taken. The content is
// whole on the disk before the name appears, and a name that exists, a
// link included, is never opened or replaced. The temporary files that
// creations killed on the way left in dir go first (os/atomic_write.h),
// unless clear_stale is false: a caller that makes many files in dir at
// once clears them once (remove_stale_temporaries). The path of the new
// file, or "" with reason set. Several threads may create in one dir at
// once when none of them clears.
std::string create_unique(const std::string& dir, const std::string& stem, const std::string& ext,
                          std::string_view content, std::string& reason, bool clear_stale = true);

// Puts the names lately given in dir (ending in "/") on the disk, so that
// a crash cannot take a file that was complete away again: one flush for
// every file made there since the last. "" when they are safe, else the
// reason.
std::string flush_names(const std::string& dir);

}  // namespace os
