// eep read and eep write: clone transfers without the screen, through the
// same transfer code as the Radio menu.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "channel/document.h"
#include "channel/record.h"
#include "cli/cli.h"
#include "cli/cli_fleet.h"
#include "cli/cli_input.h"
#include "cli/cli_output.h"
#include "cli/cli_repeat.h"
#include "cli/cli_tables.h"
#include "cli/cli_transfer.h"
#include "cli/cli_write_diff.h"
#include "cli/cli_write_settings.h"
#include "cli/fleet.h"
#include "clone/transfer.h"
#include "file/eep_file.h"
#include "file/load_file.h"
#include "image/backup.h"
#include "image/layout.h"
#include "os/files.h"
#include "os/printable.h"
#include "program/com_devices.h"
#include "program/config.h"
#include "program/state.h"
#include "serial/port_finder.h"
#include "text/format.h"

namespace cli {

namespace {

// Chooses the port from --com1, --com2 or --port (any device, as COM1), else
// the COM port of EEP.CFG. False after a usage message.
bool choose_port(const CliArgs& args, JobPort& port, int& status)
{
    // Each has adds 0 or 1, so --com1 together with --port makes 2 and is refused before a port is
    // set.
    int given = args.has("--com1") + args.has("--com2") + args.has("--port");
    if (given > 1) {
        say("eep: give one of --com1, --com2 and --port");
        status = EXIT_USAGE;
        return false;
    }
    if (args.has("--com2")) {
        port = use_port(2, args.get("--com2"));
    } else if (args.has("--com1") || args.has("--port")) {
        port = use_port(1, args.get(args.has("--com1") ? "--com1" : "--port"));
    } else {
        std::int16_t com = 1;
        program::ComDevices devices;
        program::read_config(com, devices);
        port = JobPort{program::com_device(devices, com), com};
    }
    return true;
}

// Wraps the public timeout_of for the commands that return a status: it sets status on a bad
// --timeout and leaves it alone otherwise.
bool timeout_of(const CliArgs& args, int& seconds, int& status)
{
    if (timeout_of(args, seconds)) return true;
    status = EXIT_USAGE;
    return false;
}

// A view of the bytes of img, not a copy, so it must not be used after img is gone.
std::string_view bytes_of(const image::Image& img)
{
    return {reinterpret_cast<const char*>(img.data()), img.size()};
}

// The table and settings of a file, named source; nothing after its messages.
std::optional<Table> load_table(const CliArgs& args, const std::string& path, const std::string& source)
{
    // A channel-table file or an image, as its bytes tell; standard input
    // read once.
    Table t;
    if (!args.has("--image") || path == STANDARD_INPUT) {
        if (!load_table_file(path, t)) return std::nullopt;
    } else if (int refused = load_image_file(path, t); refused != 0) {
        if (refused > 0) say(path + ": not written, a channel or a setting of the image was refused");
        return std::nullopt;
    }
    t.name = source;
    return t;
}

// What a write sends: the table and the settings of a file.
channel::Document document_of(const Table& t)
{
    channel::Document d;
    d.channels = t.records;
    d.settings = t.settings;
    d.settings_from = t.settings_from;
    return d;
}

// The pages of a write that read back otherwise than they were sent, as
// messages; the exit status.
int compare_pages(const Voice& voice, const image::Image& sent, const image::PageList& written,
                  const image::Image& back)
{
    // Compares just the first write_last pages of the list, each entry being an offset into both
    // images, so whatever else back holds is not looked at. With 3 of 40 pages different, 3 page
    // messages come first and then "Verify failed: 3 of 40 pages differ".
    int differ = 0;
    for (int k = 0; k < written.write_last; ++k) {
        std::uint16_t p = written.ACCESS_ADDRESS[static_cast<std::size_t>(k)];
        if (std::memcmp(&sent[p], &back[p], image::PAGE_SIZE) == 0) continue;
        ++differ;
        voice.say(page_difference(p, sent, back));
    }
    if (differ) {
        voice.say(text::format("Verify failed: %d of %d pages differ", differ, static_cast<int>(written.write_last)));
        return EXIT_FAILED;
    }
    voice.say("Verified: every page written reads back the same");
    return EXIT_DONE;
}

// The refused findings of a read: the channels and settings it lost.
int refused_of(const image::Decoded& d)
{
    // Findings that are not refused are left out, so 0 means that no block was lost, not that
    // there were no findings.
    return static_cast<int>(std::count_if(d.findings.begin(), d.findings.end(),
                                          [](const image::Finding& f) { return f.refused; }));
}

// A job of one transfer followed by the writing of the files. The first next starts the read, the
// caller runs it, and the second next writes the files and sets the status. Callers must stop at
// the first null, since a further call would run finish again.
class ReadJob : public PortJob {
public:
    ReadJob(const CliArgs& args, JobPort port, std::string out, int timeout_s, const InterruptGuard& guard,
            Voice voice)
        : args_(args), port_(std::move(port)), out_(std::move(out)), voice_(std::move(voice)),
          fe_(guard, timeout_s, true, voice_), transfer_(fe_, port_.device)
    {
        transfer_.set_backup_label(port_.backup_label);
        transfer_.set_backups_kept(port_.backups_kept);
    }

    cloning::Transfer* next() override
    {
        if (started_) {
            status_ = finish();
            return nullptr;
        }
        started_ = true;
        voice_.say("Reading the radio on " + port_.name() + " into " + out_);
        // A read that does not start ends the job without finish, so no file is touched and
        // status_ stays as it was.
        if (!transfer_.start_read()) return nullptr;
        return &transfer_;
    }

private:
    int finish()
    {
        // Both are needed: a transfer can only be used when it is complete, and decoded is
        // dereferenced on the next line.
        if (!transfer_.complete() || !fe_.decoded()) return EXIT_FAILED;
        const image::Decoded& d = *fe_.decoded();
        std::string image_out = args_.get("--image");
        // A table with holes is not written unless --skip-bad asks for it, and the message then
        // names the backup, where the refused blocks can still be found.
        if (int refused = refused_of(d); refused > 0 && !args_.has("--skip-bad")) {
            const std::string& backup = fe_.backup();
            std::string kept = backup.empty() ? "no image backup could be kept"
                                              : "the image the radio sent is kept in " + backup;
            voice_.say("eep: " + out_ + ": not written, " + std::to_string(refused) + " channel or setting " +
                       (refused == 1 ? "block was" : "blocks were") + " refused (" + kept +
                       "); --skip-bad writes the rest");
            return EXIT_FAILED;
        }
        // The table and the image go to write_outputs in one call, so there is one result for
        // both, and "Wrote" is said only when it succeeds.
        std::vector<CliOutput> outputs = {{out_, file::eep_text(d.document.channels, d.document.settings)}};
        if (args_.has("--image")) outputs.push_back({image_out, std::string(bytes_of(transfer_.image_read()))});
        if (!write_outputs(outputs)) return EXIT_FAILED;
        voice_.say("Wrote " + out_ + ": " + std::to_string(channel::channels_in_use(d.document.channels)) +
                   " channels" + (args_.has("--image") ? ", and the image to " + image_out : ""));
        return EXIT_DONE;
    }

    // The members are built in this order: fe_ is given voice_, and transfer_ is given fe_ and the
    // device of port_, so those must be declared first. args_ belongs to the caller and must
    // outlive the job.
    const CliArgs& args_;
    JobPort port_;
    std::string out_;
    Voice voice_;
    LineFrontend fe_;
    cloning::Transfer transfer_;
    bool started_ = false;
};

// A job of one or two transfers: the write, then with verify a read of the pages written, compared
// with what was sent. It takes its steps in next, each one relying on the caller having run the
// transfer the call before returned.
class WriteJob : public PortJob {
public:
    WriteJob(const channel::Document& doc, JobPort port, int timeout_s, bool verify, const InterruptGuard& guard,
             Voice voice)
        : doc_(doc), port_(std::move(port)), timeout_s_(timeout_s), verify_(verify), guard_(guard),
          voice_(std::move(voice)), write_fe_(guard, timeout_s, false, voice_), write_(write_fe_, port_.device)
    {
        write_.set_backup_label(port_.backup_label);
        write_.set_backups_kept(port_.backups_kept);
        write_.set_write_dumps(port_.write_dumps);
        write_.set_backup_writer(port_.backup_writer);
    }

    cloning::Transfer* next() override
    {
        // The phase moves on before its step runs, so no step is taken twice, and calls after
        // phase 2 fall to the default.
        switch (phase_++) {
        case 0:
            return write_.start_write(doc_) ? &write_ : nullptr;
        case 1:
            // An incomplete write ends the job here with status_ untouched; EXIT_DONE is set only
            // below, or by a comparison without differences.
            if (!write_.complete()) return nullptr;
            voice_.say("Written: " + std::to_string(write_.pages().write_last) + " pages");
            if (!verify_) {
                status_ = EXIT_DONE;
                return nullptr;
            }
            voice_.say("Verifying: reading back the " + std::to_string(write_.pages().write_last) + " pages written");
            // Built only now, since a write without verify needs neither. verify_fe_ must exist
            // before verify_read_, which is built on it. write_ is kept as it is, because phase 2
            // still needs its image and its page list.
            verify_fe_.emplace(guard_, timeout_s_, false, voice_);
            verify_fe_->reads_back(write_.pages().write_last);
            verify_read_.emplace(*verify_fe_, port_.device);
            verify_read_->set_backup_label(port_.backup_label);
            verify_read_->set_backups_kept(port_.backups_kept);
            return verify_read_->start_read() ? &*verify_read_ : nullptr;
        case 2:
            // A read back that was cut short has nothing to compare, so status_ does not get the
            // EXIT_DONE of a verified write.
            if (verify_read_->complete())
                status_ = compare_pages(voice_, write_.image_sent(), write_.pages(), verify_read_->image_read());
            return nullptr;
        default:
            return nullptr;
        }
    }

private:
    const channel::Document& doc_;  // the caller's, the same for every port of a fleet
    JobPort port_;
    int timeout_s_;
    bool verify_;
    const InterruptGuard& guard_;
    Voice voice_;
    // write_ is given write_fe_, which is given voice_, so the three must stay in this order; the
    // verify pair below follows the same rule.
    LineFrontend write_fe_;
    cloning::Transfer write_;
    std::optional<LineFrontend> verify_fe_;
    std::optional<cloning::Transfer> verify_read_;
    int phase_ = 0;
};

}  // namespace

// Fills in the one COM entry in a fresh set of devices and reads it back from there. The
// configuration is not read, so a port named on the command line does not depend on it.
JobPort use_port(int com, const std::string& device)
{
    program::ComDevices devices;
    program::set_com_device(devices, com, device);
    return JobPort{program::com_device(devices, com), com};
}

// Leaves seconds at 0 when the option is absent, which callers can tell from any given value, as
// those start at 1.
bool timeout_of(const CliArgs& args, int& seconds)
{
    seconds = 0;
    if (!args.has("--timeout")) return true;
    std::string t = args.get("--timeout");
    char* end = nullptr;
    long v = std::strtol(t.c_str(), &end, 10);
    // "30" gives 30. "30s" is refused because end stops at the s, and "0" and "86401" because of
    // the range. A number too large for long comes back as the largest long and fails the same
    // test, so the cast below cannot overflow.
    if (t.empty() || *end != '\0' || v < 1 || v > 86400) {
        say("eep: --timeout takes a number of seconds from 1 to 86400, not \"" + t + "\"");
        return false;
    }
    seconds = static_cast<int>(v);
    return true;
}

// For a caller without a guard or a voice of its own: the guard made here lasts for this one read.
bool read_radio_table(const JobPort& port, int timeout_s, Table& held, int& refused)
{
    InterruptGuard guard;
    return read_radio_table(port, timeout_s, guard, plain_voice(), held, refused);
}

bool read_radio_table(const JobPort& port, int timeout_s, const InterruptGuard& guard, Voice voice, Table& held,
                      int& refused)
{
    LineFrontend fe(guard, timeout_s, true, std::move(voice));
    cloning::Transfer t(fe, port.device);
    t.set_backup_label(port.backup_label);
    t.set_backups_kept(port.backups_kept);
    // The order matters: run is called only after a start that worked, and decoded is asked only
    // after a run that worked. On failure held is left as it was and refused is 0.
    bool read = t.start_read() && t.run() && fe.decoded();
    refused = 0;
    if (!read) return false;
    const image::Decoded& d = *fe.decoded();
    held = Table{"the radio on " + port.name(), d.document.channels, d.document.settings};
    // Refused blocks do not make the read fail; the result is true and the caller has to judge by
    // refused.
    refused = refused_of(d);
    return true;
}

std::string JobPort::name() const { return text::format("%s (COM%d)", os::printable(device).c_str(), com); }

// The job copies port and out but refers to args, which therefore has to outlive it.
std::unique_ptr<PortJob> read_job(const CliArgs& args, const JobPort& port, const std::string& out, int timeout_s,
                                  const InterruptGuard& guard, Voice voice)
{
    return std::make_unique<ReadJob>(args, port, out, timeout_s, guard, std::move(voice));
}

// The job refers to doc and guard and copies port, so the first two must last until the job is
// gone.
std::unique_ptr<PortJob> write_job(const channel::Document& doc, const JobPort& port, int timeout_s, bool verify,
                                   const InterruptGuard& guard, Voice voice)
{
    return std::make_unique<WriteJob>(doc, port, timeout_s, verify, guard, std::move(voice));
}

// next is called again after every run, as the jobs check the transfer, write files or compare
// pages in that call. The status is read once next has given null.
int run_job(PortJob& job)
{
    while (cloning::Transfer* t = job.next()) t->run();
    return job.status();
}

// Everything that can be refused from the command line or the files is settled before a job is
// made, so a mistake in the names costs no transfer.
int cli_read(const CliArgs& args)
{
    int status = EXIT_DONE, timeout_s = 0;
    if (!timeout_of(args, timeout_s, status)) return status;
    if (is_fleet(args)) return read_fleet(args, timeout_s);
    JobPort chosen;
    if (!choose_port(args, chosen, status)) return status;
    std::string out = args.operands[0];
    if (out == "-" && args.has("--json")) {
        say("eep read: --json prints the summary on standard output; give OUT.EEP as a file, not -");
        return EXIT_USAGE;
    }
    // One port into a DIR: the file is named after the port, as each of
    // several ports' is.
    if (out != "-" && file::is_directory(out)) {
        out = os::in_folder(out, port_file_name(chosen.device, serial::serial_device_names()) + ".EEP");
    } else if (out.ends_with("/")) {
        say("eep read: " + os::printable(out) + " is not a directory: make it first (mkdir " + os::printable(out) +
            "), or name the file to read into");
        return EXIT_FAILED;
    }
    std::string image_out = args.get("--image");
    // Two names spelled the same skip distinct_files, so their message is given here.
    if (args.has("--image") && (image_out == out || !distinct_files(out, image_out))) {
        if (image_out == out) say("eep: " + out + ": it is given for both the table and the image");
        return EXIT_USAGE;
    }
    // eep read /dev/ttyUSB0 with that port in EEP.CFG: the table's text
    // would go down the cable into the radio.
    const std::string& port = chosen.device;
    // "-" is standard output and not a path, so it is not compared with the port.
    for (const std::string& o : args.has("--image") ? std::vector{out, image_out} : std::vector{out}) {
        if (o != "-" && os::same_file(port, o)) {
            say("eep: " + o + ": it is the same file as the radio's port " + os::printable(port) + ", nothing was written");
            return EXIT_FAILED;
        }
    }
    // What cannot be written is known before the radio is asked for anything.
    if (!can_write(out) || (args.has("--image") && !can_write(image_out))) return EXIT_FAILED;
    // With a summary asked for, the single port goes through run_fleet as a fleet of one.
    if (std::optional<SummaryRun> run = summary_run(args, "read", out)) {
        run->files[chosen.device] = out;
        return run_fleet({chosen.device}, [&](const std::string&, const InterruptGuard& guard, Voice voice) {
            return read_job(args, chosen, out, timeout_s, guard, std::move(voice));
        }, "read", run);
    }
    // Declared before the job, so that it is destroyed after the job that was given it.
    InterruptGuard guard;
    auto job = read_job(args, chosen, out, timeout_s, guard, plain_voice());
    return run_job(*job);
}

int cli_write(const CliArgs& args)
{
    int status = EXIT_DONE, timeout_s = 0;
    if (!timeout_of(args, timeout_s, status)) return status;
    bool fleet = is_fleet(args);
    JobPort chosen;
    if (!fleet && !choose_port(args, chosen, status)) return status;
    bool from_image = args.has("--image");
    // The two sides are equal when both inputs are given (true and true) or neither is (false and
    // false); exactly one passes.
    if (from_image == !args.operands.empty()) {
        say("eep write: give IN.EEP or --image IN.img");
        return EXIT_USAGE;
    }
    if (args.has("--yes") && !args.has("--diff")) {
        say("eep write: --yes goes with --diff");
        return EXIT_USAGE;
    }
    if (fleet && args.has("--diff") && !args.has("--yes")) {
        say("eep write: --diff with several radios asks no question; give --yes");
        return EXIT_USAGE;
    }
    const std::string path = from_image ? args.get("--image") : args.operands[0];
    // Has to come before load_table, which would use up a standard input that the repeat needs for
    // its Enters.
    if (!repeat_usable(args, fleet, path)) return EXIT_USAGE;
    std::vector<std::string> devices;
    // devices stays empty for a single port, whose device is in chosen.
    if (fleet && !fleet_ports(args, devices, status)) return status;
    const std::string source = input_name(path);
    std::optional<Table> table = load_table(args, path, source);
    if (!table) return EXIT_FAILED;
    channel::Document doc = document_of(*table);
    WriteSettings settings = choose_write_settings(args, doc, source);
    if (settings.status != EXIT_DONE) return settings.status;
    // A table of start values is written as --keep-settings writes one.
    CliArgs keeping = args;
    // Set on a copy, so args stays as the user gave it. From here on the repeat and the choice of
    // pages must look at keeping, or the settings of the radio would be overwritten.
    if (settings.keep_radios) keeping.options.emplace("--keep-settings", "");
    // Comes before the choice below because a repeat makes the same choice itself for each radio.
    if (args.has("--repeat")) return write_repeat(keeping, doc, source, chosen, timeout_s);
    if (WriteChoice how = write_choice(keeping); writes_some_pages(how))
        return write_changes(how, doc, source, chosen, devices, timeout_s);
    if (fleet) {
        say("Writing " + source + " (" + std::to_string(channel::channels_in_use(doc.channels)) + " channels) into " +
            std::to_string(devices.size()) + " radios at once");
        bool verify_pages = args.has("--verify");
        // Holds the port of each device. The function below reaches it by reference, so it must
        // last as long as run_fleet runs.
        FleetWrites writes(devices);
        return run_fleet(devices, [&](const std::string& device, const InterruptGuard& guard, Voice voice) {
            return write_job(doc, writes.ports.at(device), timeout_s, verify_pages, guard, std::move(voice));
        }, verify_pages ? "written and verified" : "written", summary_run(args, "write", path));
    }
    say("Writing " + source + " (" + std::to_string(channel::channels_in_use(doc.channels)) + " channels) into the radio on " +
        chosen.name());
    if (std::optional<SummaryRun> run = summary_run(args, "write", path))
        return run_fleet({chosen.device}, [&](const std::string&, const InterruptGuard& guard, Voice voice) {
            return write_job(doc, chosen, timeout_s, args.has("--verify"), guard, std::move(voice));
        }, args.has("--verify") ? "written and verified" : "written", run);
    InterruptGuard guard;
    auto job = write_job(doc, chosen, timeout_s, args.has("--verify"), guard, plain_voice());
    return run_job(*job);
}

}  // namespace cli
