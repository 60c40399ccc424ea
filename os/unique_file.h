// Files that never replace one another: each is created under a name of its
// own, taking the next of NAME, NAME-2, NAME-3, ... that is free.
#pragma once

#include <string>
#include <string_view>

#include "os/files.h"

namespace os {

// The new, empty file of a creation to come in a directory, made ahead of
// it: the slow part of a creation (the file system's new file) done before
// the content is known. A draft that is not used is removed when it goes.
class UniqueDraft {
public:
    UniqueDraft() = default;
    ~UniqueDraft();
    UniqueDraft(UniqueDraft&& o) noexcept;
    UniqueDraft& operator=(UniqueDraft&& o) noexcept;
    UniqueDraft(const UniqueDraft&) = delete;
    UniqueDraft& operator=(const UniqueDraft&) = delete;
    explicit operator bool() const { return static_cast<bool>(fd_); }

private:
    friend UniqueDraft draft_unique(const std::string&, const std::string&, std::string&);
    friend std::string create_unique(UniqueDraft, const std::string&, const std::string&, const std::string&,
                                     std::string_view, std::string&);
    void discard();
    Fd fd_;
    std::string tmp_;  // its name
};

// A draft in dir (ending in "/") for files named like name; an empty one
// with reason set when it could not be made.
UniqueDraft draft_unique(const std::string& dir, const std::string& name, std::string& reason);

// Writes content into a new file in dir (ending in "/") named stem + ext,
// or stem-2 + ext, stem-3 + ext, ... when that name is taken. The content is
// whole on the disk before the name appears, and a name that exists, a
// link included, is never opened or replaced. The temporary files that
// creations killed on the way left in dir go first (os/atomic_write.h),
// unless clear_stale is false: the backup writer, whose threads make many
// files in dir at once, clears them once before the first
// (remove_stale_temporaries) and passes false. The path of the new file,
// or "" with reason set. Several threads may create in one dir at once
// when none of them clears.
std::string create_unique(const std::string& dir, const std::string& stem, const std::string& ext,
                          std::string_view content, std::string& reason, bool clear_stale = true);
// The same in the file of draft, made in dir ahead (no clearing): it is used
// up, and removed when the creation fails.
std::string create_unique(UniqueDraft draft, const std::string& dir, const std::string& stem, const std::string& ext,
                          std::string_view content, std::string& reason);

// Puts the names lately given in dir (ending in "/") on the disk, so that
// a crash cannot take a file that was complete away again: one flush for
// every file made there since the last. "" when they are safe, else the
// reason.
std::string flush_names(const std::string& dir);

}  // namespace os
