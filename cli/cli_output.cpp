/*
 * Loads channel tables for the commands, says why a file was refused and writes results in stages.
 * write_outputs prepares the file outputs, then keeps the old files, and only then commits, so a
 * failure in the first two stages leaves the targets as they were. Standard output has no part in
 * those stages: its text is printed in its turn during the last.
 */
#include "cli/cli_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/cli.h"
#include "file/load_file.h"
#include "os/atomic_write.h"
#include "os/files.h"
#include "os/standard_streams.h"
#include "text/format.h"

namespace cli {

void say_capped(const std::vector<std::string>& lines)
{
    for (std::size_t i = 0; i < lines.size() && i < MESSAGES_SHOWN; ++i) say(lines[i]);
    // With 53 lines, 50 are said and this adds "... and 3 more".
    if (lines.size() > MESSAGES_SHOWN) say("... and " + std::to_string(lines.size() - MESSAGES_SHOWN) + " more");
}

void say_messages(const std::string& name, const std::vector<file::Message>& errors)
{
    std::vector<std::string> lines;
    for (const file::Message& m : errors) {
        // A detail takes precedence over the line number and is said without name. A message with
        // neither detail nor line goes under the file's name alone.
        if (!m.detail.empty()) lines.push_back("eep: " + m.detail);
        else if (m.line > 0) lines.push_back(text::format("%s:%d: %s", name.c_str(), m.line, m.text.c_str()));
        else lines.push_back(name + ": " + m.text);
    }
    say_capped(lines);
}

std::optional<file::Loaded> load_or_say(const std::string& path)
{
    file::Loaded loaded = file::load_file(path, os::Special::through);
    if (loaded.ok()) return loaded;
    say_messages(path, loaded.errors);
    return std::nullopt;
}

bool print_out(std::string_view text)
{
    // Cleared so that an error left by an earlier call is not given as the reason. EIO stands in
    // when the write fails without setting errno.
    errno = 0;
    bool written = os::write_text(stdout, text);
    if (!written) say("eep: " + file::name_and_reason("standard output", std::strerror(errno ? errno : EIO)));
    return written;
}

bool write_outputs(const std::vector<CliOutput>& outputs, const os::WriteHook& fault)
{
    std::vector<file::PendingOutput> pending;
    for (const CliOutput& o : outputs) {
        if (o.path == "-") continue;
        pending.push_back(file::prepare_output(o.path, o.content, os::Special::through, fault));
        if (pending.back().error()) {
            say(pending.back().error().line());
            return false;
        }
    }
    // Every replaced file is kept before any is replaced: a backup that
    // cannot be made (the state directory full after the first) changes
    // nothing.
    for (file::PendingOutput& p : pending) {
        if (file::FileError e = p.keep_old()) {
            say(e.line());
            return false;
        }
    }
    // Counts file outputs only, since "-" got no entry in pending. For the outputs a, "-" and b,
    // pending holds a and b, so b is pending[1]. Both loops must skip the same outputs.
    std::size_t next = 0;
    for (const CliOutput& o : outputs) {
        if (o.path == "-") {
            if (!print_out(o.content)) return false;
            continue;
        }
        file::Output done = pending[next++].commit();
        if (done.error) {
            say(done.error.line());
            return false;
        }
        if (!done.backup.empty()) say("The old " + o.path + " is kept in " + done.backup);
    }
    return true;
}

bool distinct_files(const std::string& in, const std::string& out)
{
    if (in == "-" || out == "-" || !os::same_file(in, out)) return true;
    say("eep: " + out + ": it is the same file as " + in + ", nothing was written");
    return false;
}

bool can_write(const std::string& path, std::string_view elsewhere)
{
    if (path == "-") return true;
    std::string reason = os::check_writable(path, os::Special::through);
    if (reason.empty()) return true;
    // A file or folder the user may not write: the way round it.
    std::string next;
    // The reason comes as text, so it is compared with the text of each error that another name
    // may get round. Other reasons are said without the hint.
    for (int err : {EACCES, EPERM, EROFS, ETXTBSY})
        if (reason == std::strerror(err)) next = "; " + std::string(elsewhere);
    say("eep: " + file::name_and_reason(path, reason) + next);
    return false;
}

}  // namespace cli
