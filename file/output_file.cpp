/*
 * Writes a file in two stages, prepare then commit, turning each os::WriteError into an Output
 * that carries the screen message, path and reason. The first failure in preparing or in keep_old
 * stays in failed_, and later calls return it without touching write_ again.
 */
#include "file/output_file.h"

#include "program/backups.h"
#include "text/shown_name.h"

namespace file {

namespace {

Output failure(const std::string& path, const os::WriteError& e)
{
    Output out;
    // Only a failure in the create step counts as not opened; a later step gives "Cannot Write
    // File".
    out.opened = e.step != os::WriteStep::create;
    out.error = {out.opened ? "Cannot Write File" : "Cannot Open File For Output", path, e.reason};
    return out;
}

}  // namespace

std::string name_and_reason(const std::string& name, const std::string& reason) { return name + ": " + reason; }

std::string FileError::panel_text() const { return text + "\n" + text::shown_name(name_and_reason(name, reason)); }

std::string FileError::line() const { return "eep: " + name_and_reason(name, reason); }

PendingOutput prepare_output(const std::string& path, std::string_view content, os::Special special,
                             const os::WriteHook& fault)
{
    PendingOutput p;
    p.path_ = path;
    // The lambda holds its own share of the backup_ string, so the path it stores reaches commit()
    // even after p has been moved. A non-empty return is the reason for refusing the replacement.
    os::WriteOptions options{.special = special,
                             .before_replace = [backup = p.backup_](const std::string& replaced) {
                                 base::Result<std::string> kept = program::keep_file_backup(replaced);
                                 if (!kept) return "no backup of it could be kept: " + kept.error().text;
                                 *backup = *kept;
                                 return std::string();
                             },
                             .fault = fault};
    p.write_ = os::prepare_write(path, content, options);
    if (p.write_.error) p.failed_ = failure(path, p.write_.error);
    return p;
}

FileError PendingOutput::keep_old()
{
    if (failed_.error) return failed_.error;
    if (os::WriteError e = write_.keep_old()) failed_ = failure(path_, e);
    return failed_.error;
}

Output PendingOutput::commit()
{
    if (failed_.error) return failed_;
    os::WriteError e = write_.commit();
    if (e) return failure(path_, e);
    Output out;
    // Stays "" unless the hook has stored a backup path.
    out.backup = *backup_;
    return out;
}

Output write_output(const std::string& path, std::string_view content, os::Special special,
                    const os::WriteHook& fault)
{
    return prepare_output(path, content, special, fault).commit();
}

}  // namespace file
