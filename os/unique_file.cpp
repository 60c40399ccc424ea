/*
 * Creates files in two stages: content is written and flushed under a temporary name, then the
 * file gets the first final name that is free. A UniqueDraft owns the temporary file and removes
 * it when dropped, until create_unique() takes its descriptor and name over.
 */
#include "os/unique_file.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "os/atomic_write.h"
#include "os/file_seam.h"

namespace os {

namespace {

constexpr int MAX_TRIES = 10000;

}  // namespace

UniqueDraft::~UniqueDraft() { discard(); }

UniqueDraft::UniqueDraft(UniqueDraft&& o) noexcept : fd_(std::move(o.fd_)), tmp_(std::exchange(o.tmp_, {})) {}

UniqueDraft& UniqueDraft::operator=(UniqueDraft&& o) noexcept
{
    if (this != &o) {
        discard();
        fd_ = std::move(o.fd_);
        tmp_ = std::exchange(o.tmp_, {});
    }
    return *this;
}

void UniqueDraft::discard()
{
    // The descriptor stands for ownership: a draft without one has no file to remove.
    if (!fd_) return;
    fd_.close();
    seam::remove_name(tmp_);
    tmp_.clear();
}

UniqueDraft draft_unique(const std::string& dir, const std::string& name, std::string& reason)
{
    UniqueDraft draft;
    draft.fd_ = create_temporary(dir + name, draft.tmp_, reason);
    return draft;
}

std::string create_unique(const std::string& dir, const std::string& stem, const std::string& ext,
                          std::string_view content, std::string& reason, bool clear_stale)
{
    // Each file has a name of its own, so a killed creation's temporary
    // file would stay for good: the next creation in dir removes it.
    if (clear_stale) remove_stale_temporaries(dir, "");
    UniqueDraft draft = draft_unique(dir, stem + ext, reason);
    if (!draft) return {};
    return create_unique(std::move(draft), dir, stem, ext, content, reason);
}

std::string create_unique(UniqueDraft draft, const std::string& dir, const std::string& stem, const std::string& ext,
                          std::string_view content, std::string& reason)
{
    if (!draft) {
        reason = std::strerror(EBADF);
        return {};
    }
    WriteStep step = WriteStep::none;
    if (!write_and_flush(draft.fd_.get(), content, step, reason)) return {};  // the draft goes with its file
    // Once released, the descriptor no longer makes the draft remove its file, so each failure
    // from here on removes the temporary name itself. The close is checked because some file
    // systems report a failed write only then.
    if (int err = seam::close_fd(draft.fd_.release()); err != 0) {
        reason = std::strerror(err);
        seam::remove_name(draft.tmp_);
        return {};
    }
    std::string tmp = std::exchange(draft.tmp_, {});
    for (int n = 1; n <= MAX_TRIES; ++n) {
        // The first try has no number: a.txt, then a-2.txt, up to a-10000.txt.
        std::string path = n == 1 ? dir + stem + ext : dir + stem + "-" + std::to_string(n) + ext;
        // Taking the name is itself the test for whether it is free, so two threads cannot both
        // get it. Only EEXIST moves on to the next number; another error would not go away with a
        // different one.
        int err = seam::name_without_replacing(tmp, path);
        if (err == 0) return path;
        if (err != EEXIST) {
            reason = std::strerror(err);
            break;
        }
        if (n == MAX_TRIES) reason = std::strerror(EEXIST);
    }
    seam::remove_name(tmp);
    return {};
}

}  // namespace os
