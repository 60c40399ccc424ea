/*
 * Writes new content to a temporary file beside the target, flushes and closes it, then renames it
 * over the old name. prepare_replacing does the work up to the close, and PreparedWrite holds the
 * result until commit, which runs keep_old before the rename. A name in tmp_ means the object owns
 * that file: discard and the destructor remove it, and a finished rename clears it. Content marked
 * straight bypasses the temporary file and is written only by commit.
 */
#include "os/atomic_write.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "os/file_seam.h"

namespace os {

using seam::error_at;
using seam::injected;

bool seam::write_all(int fd, std::string_view content, int& err, const WriteHook& fault)
{
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        // The hook is asked before each block: 10000 bytes go as 4096, 4096 and 1808 when no write
        // falls short.
        if (injected(fault, WriteStep::write, err, content.size() - left)) return false;
        long n = write_some(fd, p, std::min(left, WRITE_BLOCK));
        if (n < 0) {
            err = errno;
            return false;
        }
        // A write may take less than it was given, so the position moves by n, not by the block
        // size.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool write_and_flush(int fd, std::string_view content, WriteStep& step, std::string& reason, const WriteHook& fault)
{
    int err = 0;
    if (!seam::write_all(fd, content, err, fault)) {
        step = WriteStep::write;
    } else if (injected(fault, WriteStep::flush, err, content.size()) || (err = seam::flush_fd(fd)) != 0) {
        step = WriteStep::flush;
    } else {
        return true;
    }
    reason = std::strerror(err);
    return false;
}

// Cutting the name to 200 bytes leaves room for the rest within the 255 bytes many file systems
// allow.
std::string seam::temporary_prefix(const std::string& base) { return "." + base.substr(0, 200) + ".eep-"; }

long seam::temporary_owner(std::string_view name, const std::string& base)
{
    // .NAME.eep-PID-XXXXXX: PID-XXXXXX follows the prefix of base, or for
    // any name the last ".eep-"
    std::string prefix = temporary_prefix(base);
    std::size_t rest_at = prefix.size();
    if (base.empty()) {
        std::size_t mark = name.rfind(".eep-");
        if (!name.starts_with('.') || mark == 0 || mark == std::string_view::npos) return 0;
        rest_at = mark + 5;
    } else if (!name.starts_with(prefix)) {
        return 0;
    }
    std::string_view rest = name.substr(rest_at);
    std::size_t dash = rest.find('-');
    // Exactly six characters must follow the dash: "123-Ab12Cd" has its dash at 3 and a size of
    // 10.
    if (dash == 0 || dash == std::string_view::npos || rest.size() != dash + 7) return 0;
    if (!std::all_of(rest.begin(), rest.begin() + static_cast<long>(dash), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    // Nine digits at most keep the value within a 32-bit long, beyond which atol has no defined
    // result.
    if (dash > 9) return 0;
    return std::atol(std::string(rest.substr(0, dash)).c_str());
}

WriteError seam::prepare_replacing(const std::string& path, std::string_view content, const WriteOptions& options,
                                   std::string& tmp, bool& replacing)
{
    if (std::string why = check_writable(path, options.special); !why.empty()) return {WriteStep::create, why};
    remove_stale_temporaries(directory_of(path), base_name(path));

    std::string why;
    int err = 0;
    if (injected(options.fault, WriteStep::create, err)) return error_at(WriteStep::create, err);
    Fd fd = create_temporary(path, tmp, why);
    if (!fd) return {WriteStep::create, why};
    // Closing comes before removal because some systems refuse to delete an open file; clearing
    // tmp stops a second removal.
    auto fail = [&](WriteStep step, std::string reason) {
        fd.close();
        remove_name(tmp);
        tmp.clear();
        return WriteError{step, std::move(reason)};
    };
    if ((err = give_rights(fd.get(), path, replacing)) != 0) return fail(WriteStep::create, std::strerror(err));
    WriteStep step = WriteStep::none;
    if (!write_and_flush(fd.get(), content, step, why, options.fault)) return fail(step, why);
    // The descriptor is gone after close, whatever it reports.
    err = close_fd(fd.release());
    // injected takes err by reference, so the result of the real close is noted first.
    bool closed = err == 0;
    if (injected(options.fault, WriteStep::close, err, content.size()) || !closed) return fail(WriteStep::close, std::strerror(err));
    return {};
}

WriteError PreparedWrite::keep_old()
{
    // kept_ is set on the first pass, so before_replace_ cannot run twice when commit follows an
    // explicit call.
    if (error || straight_ || std::exchange(kept_, true)) return error;
    if (tmp_.empty()) return error = {WriteStep::create, std::strerror(EINVAL)};
    if (!replacing_ || !before_replace_) return {};
    int err = 0;
    if (injected(fault_, WriteStep::keep, err, size_)) error = error_at(WriteStep::keep, err);
    else if (std::string reason = before_replace_(path_); !reason.empty()) error = {WriteStep::keep, reason};
    if (error) discard();
    return error;
}

WriteError PreparedWrite::commit()
{
    if (error) return error;
    if (straight_) {
        // Cleared before writing, so a second commit cannot send the content again.
        straight_ = false;
        return seam::write_through(path_, std::exchange(through_, {}), fault_);
    }
    if (WriteError e = keep_old()) return e;
    if (tmp_.empty()) return {WriteStep::create, std::strerror(EINVAL)};
    int err = 0;
    if (injected(fault_, WriteStep::rename, err, size_) || (err = seam::replace_with(tmp_, path_)) != 0) {
        discard();
        return error_at(WriteStep::rename, err);
    }
    tmp_.clear();
    return {};
}

void PreparedWrite::discard()
{
    if (!tmp_.empty()) seam::remove_name(tmp_);
    tmp_.clear();
}

PreparedWrite::~PreparedWrite() { discard(); }

PreparedWrite::PreparedWrite(PreparedWrite&& o) noexcept { *this = std::move(o); }

PreparedWrite& PreparedWrite::operator=(PreparedWrite&& o) noexcept
{
    if (this != &o) {
        discard();
        error = std::move(o.error);
        path_ = std::move(o.path_);
        // exchange leaves the source certainly empty, which a plain move does not promise;
        // otherwise its destructor could remove the file this object now owns.
        tmp_ = std::exchange(o.tmp_, {});
        through_ = std::move(o.through_);
        straight_ = std::exchange(o.straight_, false);
        replacing_ = o.replacing_;
        kept_ = o.kept_;
        size_ = o.size_;
        before_replace_ = std::move(o.before_replace_);
        fault_ = std::move(o.fault_);
    }
    return *this;
}

WriteError write_file(const std::string& path, std::string_view content, const WriteOptions& options)
{
    // A failed preparation travels in p.error, which commit returns before doing anything else.
    PreparedWrite p = prepare_write(path, content, options);
    return p.commit();
}

std::string atomic_write(const std::string& path, std::string_view content, const WriteOptions& options)
{
    return write_file(path, content, options).reason;
}

}  // namespace os
