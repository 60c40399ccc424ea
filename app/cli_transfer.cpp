// eep read and eep write: clone transfers without the screen, through the
// same transfer code as the Radio menu.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/cli.h"
#include "app/cli_input.h"
#include "app/cli_output.h"
#include "app/cli_tables.h"
#include "app/cli_fleet.h"
#include "app/cli_repeat.h"
#include "app/fleet.h"
#include "app/cli_transfer.h"
#include "channel/document.h"
#include "channel/record.h"
#include "clone/transfer.h"
#include "file/eep_file.h"
#include "file/file_commands.h"
#include "image/backup.h"
#include "image/layout.h"
#include "os/files.h"
#include "os/printable.h"
#include "program/config.h"
#include "program/paths.h"
#include "program/state.h"
#include "ui/panels.h"

namespace app {

namespace {

// Chooses the port from --com1, --com2 or --port (any device, as COM1), else
// the COM port of EEP.CFG. False after a usage message.
bool choose_port(const CliArgs& args, int& status)
{
    // Each has() counts as 0 or 1, so --com1 together with --port gives 2 and is refused, although
    // both would select COM1.
    int given = args.has("--com1") + args.has("--com2") + args.has("--port");
    if (given > 1) {
        say("eep: give one of --com1, --com2 and --port");
        status = EXIT_USAGE;
        return false;
    }
    // A port named on the command line leaves the configuration file unread; read_config runs only
    // when none of the three options was given.
    if (args.has("--com2")) use_port(2, args.get("--com2"));
    else if (args.has("--com1") || args.has("--port")) use_port(1, args.get(args.has("--com1") ? "--com1" : "--port"));
    else program::read_config(program::settings.com_port);
    return true;
}

// Wraps the two-argument overload, which gives the message, and turns its failure into the usage
// exit status. On success status is left as it was.
bool timeout_of(const CliArgs& args, int& seconds, int& status)
{
    if (timeout_of(args, seconds)) return true;
    status = EXIT_USAGE;
    return false;
}

// The view borrows the image's bytes, so the image must outlive it; a caller that keeps the bytes
// makes a string of them.
std::string_view bytes_of(const image::Image& img)
{
    return {reinterpret_cast<const char*>(img.data()), img.size()};
}

// Puts a file's table and settings in place; false after its messages.
bool load_table(const CliArgs& args, const std::string& source)
{
    // A channel-table file or an image, as its bytes tell; standard input
    // read once.
    if (!args.has("--image") || source == STANDARD_INPUT) return load_table_file(source);
    // With --image and a named file the image loader is used whatever the bytes look like, so a
    // file that is no image fails with that loader's message instead of being tried as a channel
    // table. A result of -1 has had its message already.
    int refused = load_image_file(source);
    if (refused > 0) say(source + ": not written, a channel or a setting of the image was refused");
    return refused == 0;
}

// Reads the radio on the chosen port and prints what writing the table of
// source would change: 1 when something would, 0 when nothing, -1 after the
// messages of a read that failed. The table and settings stay source's.
int show_changes(const std::string& source, int timeout_s)
{
    // The loaded file is copied here as the wanted side of the comparison; the radio's content
    // goes into a separate Table, so the shared table is still the file's when the write follows.
    Table wanted = current_table(source);
    say("Reading the radio on " + port_name() + " to compare it with " + source);
    Table held;
    int refused = 0;
    if (!read_radio_table(timeout_s, held, refused)) return -1;
    if (refused) say("the radio sent a channel or a setting that was refused: it is shown as blank");
    int differences = 0;
    if (!print_out(diff_text(held, wanted, utf8_output(), differences))) return -1;
    return differences > 0;
}

// Whether the user wants the write, asked on the terminal.
bool write_wanted(const std::string& source)
{
    // Standard input has to be a terminal because the answer is read from it. A table piped in on
    // standard input therefore needs --yes.
    if (!::isatty(0)) {
        say("eep write: not written: the question needs a terminal (--yes writes without it)");
        return false;
    }
    // The question goes to standard error, which keeps it out of the differences when standard
    // output is redirected.
    std::fputs(("Write " + source + " into the radio on " + port_name() + "? [y/N] ").c_str(), stderr);
    std::fflush(stderr);
    char answer[16] = {};
    // Only the first character decides: "y" and "Yes" accept, while an empty line, a leading space
    // or end of input declines.
    bool yes = std::fgets(answer, sizeof answer, stdin) && (answer[0] == 'y' || answer[0] == 'Y');
    if (!yes) say("Not written");
    return yes;
}

// The pages of a write that read back otherwise than they were sent, as
// messages; the exit status.
int compare_pages(const Voice& voice, const image::Image& sent, const image::PageList& written,
                  const image::Image& back)
{
    // Only the pages the write sent are compared, so a difference elsewhere in the two images is
    // not reported. The first write_last entries of ACCESS_ADDRESS are byte offsets that apply to
    // both images alike.
    int differ = 0;
    for (int k = 0; k < written.write_last; ++k) {
        std::uint16_t p = written.ACCESS_ADDRESS[static_cast<std::size_t>(k)];
        if (std::memcmp(&sent[p], &back[p], image::PAGE_SIZE) == 0) continue;
        ++differ;
        std::string wrote, read;
        // Two digits a byte keep the dumps aligned: the bytes 0A and FF print as 0AFF, so the same
        // position in both strings is the same byte of the page.
        for (std::size_t i = 0; i < image::PAGE_SIZE; ++i) {
            wrote += ui::format("%02X", sent[p + i]);
            read += ui::format("%02X", back[p + i]);
        }
        voice.say(ui::format("Page %04X differs: wrote %s, the radio holds %s", p, wrote.c_str(), read.c_str()));
    }
    if (differ) {
        voice.say(ui::format("Verify failed: %d of %d pages differ", differ, static_cast<int>(written.write_last)));
        return EXIT_FAILED;
    }
    voice.say("Verified: every page written reads back the same");
    return EXIT_DONE;
}

// The refused findings of a read: the channels and settings it lost.
int refused_of(const image::Decoded& d)
{
    return static_cast<int>(std::count_if(d.findings.begin(), d.findings.end(),
                                          [](const image::Finding& f) { return f.refused; }));
}

// A read in two steps for run_job: the first next() starts the transfer and hands it out to be
// run, the second writes the files and ends the job. The arguments and the interrupt guard are
// held by reference and must outlive the job, while the port and the output name are its own
// copies.
class ReadJob : public PortJob {
public:
    ReadJob(const CliArgs& args, JobPort port, std::string out, int timeout_s, const InterruptGuard& guard,
            Voice voice)
        : args_(args), port_(std::move(port)), out_(std::move(out)), voice_(std::move(voice)),
          fe_(guard, timeout_s, true, voice_), transfer_(fe_, port_.device)
    {
        transfer_.backup_label = port_.backup_label;
    }

    cloning::Transfer* next() override
    {
        // Reached after the caller has run the transfer. The null pointer ends the caller's loop,
        // so the status has to be set before it is returned.
        if (started_) {
            status_ = finish();
            return nullptr;
        }
        started_ = true;
        voice_.say("Reading the radio on " + port_.name() + " into " + out_);
        if (!transfer_.start_read()) return nullptr;
        return &transfer_;
    }

private:
    int finish()
    {
        // Both tests are needed: a transfer that stopped early has no full image, and without a
        // decoded result there is no table to write. Neither case touches an output file.
        if (!transfer_.complete() || !fe_.decoded()) return EXIT_FAILED;
        const image::Decoded& d = *fe_.decoded();
        std::string image_out = args_.get("--image");
        // One refused block holds back every output, the image file included, unless --skip-bad
        // was given. The message names the backup, where the radio's data can still be found.
        if (int refused = refused_of(d); refused > 0 && !args_.has("--skip-bad")) {
            const std::string& backup = fe_.backup();
            std::string kept = backup.empty() ? "no image backup could be kept"
                                              : "the image the radio sent is kept in " + backup;
            voice_.say("eep: " + out_ + ": not written, " + std::to_string(refused) + " channel or setting " +
                       (refused == 1 ? "block was" : "blocks were") + " refused (" + kept +
                       "); --skip-bad writes the rest");
            return EXIT_FAILED;
        }
        // The table and the image are handed over in a single call, so one result covers both. The
        // image is the buffer as received, not one rebuilt from the decoded table.
        std::vector<CliOutput> outputs = {{out_, file::eep_text(d.document.channels, d.document.settings)}};
        if (args_.has("--image")) outputs.push_back({image_out, std::string(bytes_of(transfer_.REV_BUFF))});
        if (!write_outputs(outputs)) return EXIT_FAILED;
        voice_.say("Wrote " + out_ + ": " + std::to_string(channel::channels_in_use(d.document.channels)) +
                   " channels" + (args_.has("--image") ? ", and the image to " + image_out : ""));
        return EXIT_DONE;
    }

    // The order of the members matters: they are initialised as declared, and the front end uses
    // voice_ while the transfer uses both fe_ and port_.device.
    const CliArgs& args_;
    JobPort port_;
    std::string out_;
    Voice voice_;
    LineFrontend fe_;
    cloning::Transfer transfer_;
    bool started_ = false;
};

// A write, and with verify a second transfer that reads the radio back, as phases that next()
// steps through. The document is copied, so later changes to the program's table do not alter what
// is sent; the guard is a reference and must outlive the job.
class WriteJob : public PortJob {
public:
    WriteJob(const channel::Document& doc, JobPort port, int timeout_s, bool verify, const InterruptGuard& guard,
             Voice voice)
        : doc_(doc), port_(std::move(port)), timeout_s_(timeout_s), verify_(verify), guard_(guard),
          voice_(std::move(voice)), write_fe_(guard, timeout_s, false, voice_), write_(write_fe_, port_.device)
    {
        write_.backup_label = port_.backup_label;
    }

    cloning::Transfer* next() override
    {
        // The phase advances before its case runs, so each case is entered once and a further call
        // after the end gives null. Phase 1 starts when the write has been run, phase 2 when the
        // read-back has.
        switch (phase_++) {
        case 0:
            return write_.start_write(doc_) ? &write_ : nullptr;
        case 1:
            // An incomplete write ends the job here, before any success message and before a
            // read-back is tried.
            if (!write_.complete()) return nullptr;
            voice_.say("Written: " + std::to_string(write_.pages.write_last) + " pages");
            if (!verify_) {
                status_ = EXIT_DONE;
                return nullptr;
            }
            voice_.say("Verifying: reading back the " + std::to_string(write_.pages.write_last) + " pages written");
            // The front end is made before the transfer that refers to it. The read-back is an
            // object of its own, so write_ still holds the sent image and its page list for the
            // comparison.
            verify_fe_.emplace(guard_, timeout_s_, false, voice_);
            verify_read_.emplace(*verify_fe_, port_.device);
            verify_read_->backup_label = port_.backup_label;
            return verify_read_->start_read() ? &*verify_read_ : nullptr;
        case 2:
            // The pages are compared only after a full read-back; a partly filled buffer would
            // show differences the radio does not have.
            if (verify_read_->complete())
                status_ = compare_pages(voice_, write_.SEND_BUFF, write_.pages, verify_read_->REV_BUFF);
            return nullptr;
        default:
            return nullptr;
        }
    }

private:
    channel::Document doc_;
    JobPort port_;
    int timeout_s_;
    bool verify_;
    const InterruptGuard& guard_;
    Voice voice_;
    LineFrontend write_fe_;
    cloning::Transfer write_;
    // Optional because they exist only once a verify begins. The front end is declared first, so
    // the transfer that uses it is destroyed before it.
    std::optional<LineFrontend> verify_fe_;
    std::optional<cloning::Transfer> verify_read_;
    int phase_ = 0;
};

}  // namespace

// Changes the program-wide settings, so the choice holds for later calls of chosen_device() and
// port_name() too, until the port is chosen again.
void use_port(int com, const std::string& device)
{
    program::settings.com_port = static_cast<std::int16_t>(com);
    program::set_com_device(com, device);
}

std::string chosen_device() { return program::com_device(program::settings.com_port); }

std::string port_name()
{
    return ui::format("%s (COM%d)", os::printable(program::com_device(program::settings.com_port)).c_str(),
                      program::settings.com_port);
}

// Seconds is 0 both when the option is absent and after a refusal, so only the return value tells
// the two apart.
bool timeout_of(const CliArgs& args, int& seconds)
{
    seconds = 0;
    if (!args.has("--timeout")) return true;
    std::string t = args.get("--timeout");
    char* end = nullptr;
    long v = std::strtol(t.c_str(), &end, 10);
    // The whole text must be a number: "30" passes, while "30s" leaves end at the "s" and is
    // refused. An empty text is tested by itself because end then already points at the
    // terminator. A number too large for long comes back as LONG_MAX, which the upper limit
    // refuses.
    if (t.empty() || *end != '\0' || v < 1 || v > 86400) {
        say("eep: --timeout takes a number of seconds from 1 to 86400, not \"" + t + "\"");
        return false;
    }
    seconds = static_cast<int>(v);
    return true;
}

// For a single radio: takes the port from the program's settings and catches the signals only for
// the length of this call.
bool read_radio_table(int timeout_s, Table& held, int& refused)
{
    InterruptGuard guard;
    return read_radio_table(JobPort{chosen_device(), program::settings.com_port}, timeout_s, guard, plain_voice(),
                            held, refused);
}

bool read_radio_table(const JobPort& port, int timeout_s, const InterruptGuard& guard, Voice voice, Table& held,
                      int& refused)
{
    LineFrontend fe(guard, timeout_s, true, std::move(voice));
    cloning::Transfer t(fe, port.device);
    t.backup_label = port.backup_label;
    // The steps stop at the first that fails, and a transfer that ran without yielding a decoded
    // table counts as a failed read. In that case held is left as the caller passed it.
    bool read = t.start_read() && t.run() && fe.decoded();
    refused = 0;
    if (!read) return false;
    const image::Decoded& d = *fe.decoded();
    held = Table{"the radio on " + port.name(), d.document.channels, d.document.settings};
    // The decoded settings describe the radio, so the COM port is filled in from the port that was
    // actually read.
    held.settings.com_port = static_cast<std::int16_t>(port.com);
    refused = refused_of(d);
    return true;
}

std::string JobPort::name() const { return ui::format("%s (COM%d)", os::printable(device).c_str(), com); }

std::unique_ptr<PortJob> read_job(const CliArgs& args, const JobPort& port, const std::string& out, int timeout_s,
                                  const InterruptGuard& guard, Voice voice)
{
    return std::make_unique<ReadJob>(args, port, out, timeout_s, guard, std::move(voice));
}

std::unique_ptr<PortJob> write_job(const channel::Document& doc, const JobPort& port, int timeout_s, bool verify,
                                   const InterruptGuard& guard, Voice voice)
{
    return std::make_unique<WriteJob>(doc, port, timeout_s, verify, guard, std::move(voice));
}

// Alternates between the job and its transfers: next() is called again after each run, which lets
// the job look at the outcome and choose what follows. The result of run() is not used here,
// because the jobs ask complete() themselves.
int run_job(PortJob& job)
{
    while (cloning::Transfer* t = job.next()) t->run();
    return job.status();
}

// All checks of options and files come before the transfer, so a mistake is reported without
// making the user start a clone on the radio. A fleet branches off before a port is chosen, since
// it does not use the single port of the settings.
int cli_read(const CliArgs& args)
{
    int status = EXIT_DONE, timeout_s = 0;
    if (!timeout_of(args, timeout_s, status)) return status;
    if (is_fleet(args)) return read_fleet(args, timeout_s);
    if (!choose_port(args, status)) return status;
    const std::string& out = args.operands[0];
    std::string image_out = args.get("--image");
    // Equal names are tested first because they get a message of their own, which also covers "-"
    // given for both outputs.
    if (args.has("--image") && (image_out == out || !distinct_files(out, image_out))) {
        if (image_out == out) say("eep: " + out + ": it is given for both the table and the image");
        return EXIT_USAGE;
    }
    // eep read /dev/ttyUSB0 with that port in EEP.CFG: the table's text
    // would go down the cable into the radio.
    const std::string port = program::com_device(program::settings.com_port);
    // The image name joins the list only when --image was given; otherwise it is empty and names
    // no file.
    for (const std::string& o : args.has("--image") ? std::vector{out, image_out} : std::vector{out}) {
        if (o != "-" && os::same_file(port, o)) {
            say("eep: " + o + ": it is the same file as the radio's port " + os::printable(port) + ", nothing was written");
            return EXIT_FAILED;
        }
    }
    // What cannot be written is known before the radio is asked for anything.
    if (!can_write(out) || (args.has("--image") && !can_write(image_out))) return EXIT_FAILED;
    // The guard is declared before the job that refers to it, so the job and its transfer are
    // destroyed first.
    InterruptGuard guard;
    auto job = read_job(args, JobPort{port, program::settings.com_port}, out, timeout_s, guard, plain_voice());
    return run_job(*job);
}

// Checks the options, loads the table, then takes one of three ways: repeated writes, a fleet, or
// a single radio with an optional comparison first. Loading replaces the program's table and
// settings, and each way sends the document taken from them.
int cli_write(const CliArgs& args)
{
    int status = EXIT_DONE, timeout_s = 0;
    if (!timeout_of(args, timeout_s, status)) return status;
    bool fleet = is_fleet(args);
    if (!fleet && !choose_port(args, status)) return status;
    bool from_image = args.has("--image");
    // Exactly one source is allowed. With --image and an operand both sides are true, with neither
    // both are false, and either match is a usage error.
    if (from_image == !args.operands.empty()) {
        say("eep write: give IN.EEP or --image IN.img");
        return EXIT_USAGE;
    }
    if (args.has("--yes") && !args.has("--diff")) {
        say("eep write: --yes goes with --diff");
        return EXIT_USAGE;
    }
    if (fleet && args.has("--diff")) {
        say("eep write: --diff compares one radio; give one port");
        return EXIT_USAGE;
    }
    const std::string path = from_image ? args.get("--image") : args.operands[0];
    if (!repeat_usable(args, fleet, path)) return EXIT_USAGE;
    std::vector<std::string> devices;
    // The fleet's ports are settled before the file is loaded, so an unusable list of ports ends
    // the command with the program's table untouched.
    if (fleet && !fleet_ports(args, devices, status)) return status;
    if (!load_table(args, path)) return EXIT_FAILED;
    const std::string source = input_name(path);
    if (args.has("--repeat"))
        return write_repeat(args, channel::current_document(), source,
                            JobPort{chosen_device(), program::settings.com_port}, timeout_s);
    if (fleet) {
        say("Writing " + source + " (" + std::to_string(channel::channels_in_use(channel::channel_list)) + " channels) into " +
            std::to_string(devices.size()) + " radios at once");
        bool verify_pages = args.has("--verify");
        // One snapshot serves all the ports. The lambda captures it by reference, and each job
        // then makes its own copy, so every radio is sent the same table.
        channel::Document doc = channel::current_document();
        return run_fleet(devices, [&](const std::string& device, const InterruptGuard& guard, Voice voice) {
            return write_job(doc, fleet_port(device), timeout_s, verify_pages, guard, std::move(voice));
        }, verify_pages ? "written and verified" : "written");
    }
    if (args.has("--diff")) {
        // Three outcomes: a failed read stops the command, no difference ends it as a success
        // without a write, and a difference goes on to the question. Declining gives the failure
        // status, so a script can tell that nothing was written.
        int changes = show_changes(source, timeout_s);
        if (changes < 0) return EXIT_FAILED;
        if (changes == 0) {
            say("Nothing to write: the radio on " + port_name() + " holds " + source + " already");
            return EXIT_DONE;
        }
        if (!args.has("--yes") && !write_wanted(source)) return EXIT_FAILED;
    }
    say("Writing " + source + " (" + std::to_string(channel::channels_in_use(channel::channel_list)) + " channels) into the radio on " +
        port_name());
    // Made only now, after the comparison and the question: the comparison's read has a guard of
    // its own, and none is in place while the user is being asked.
    InterruptGuard guard;
    auto job = write_job(channel::current_document(), JobPort{chosen_device(), program::settings.com_port}, timeout_s,
                         args.has("--verify"), guard, plain_voice());
    return run_job(*job);
}

}  // namespace app
