/*
 * Writes the pages of a channel table into one radio or into several at once, optionally showing
 * the differences and asking first, and reading the pages back afterwards. write_changes picks one
 * of three ways (alone, alone with a JSON summary, a fleet) and has pages_job make the job of each
 * radio. That job drives the engine cloning::WriteChanges: next() hands out its transfers one by
 * one, while the engine calls back for a frontend in each phase, for the comparison, the consent
 * and the messages. The callbacks record results in outcome_, which outcome() reports once next()
 * has returned nullptr.
 */
#include "cli/cli_write_diff.h"


#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "channel/record.h"
#include "cli/cli.h"
#include "cli/cli_fleet.h"
#include "cli/cli_output.h"
#include "cli/cli_tables.h"
#include "cli/cli_transfer.h"
#include "cli/fleet.h"
#include "clone/transfer.h"
#include "clone/write_changes.h"
#include "image/decode.h"
#include "image/write_plan.h"
#include "os/standard_streams.h"
#include "program/state.h"
#include "text/format.h"

namespace cli {

namespace {

using cloning::Pages;
using cloning::page_names;

std::string plural(int n, const std::string& noun) { return std::to_string(n) + " " + noun + (n == 1 ? "" : "s"); }

// Whether the user wants the write, asked on the terminal.
Consent write_wanted(const std::string& source, const std::string& port)
{
    // Without a terminal nobody can answer, so the write is refused rather than taken as wanted.
    // With --yes, ask stays empty and this function is not reached.
    if (!os::is_terminal(os::Stream::input)) {
        say("eep write: not written: the question needs a terminal (--yes writes without it)");
        return Consent::NO;
    }
    os::write_text(stderr, "Write " + source + " into the radio on " + port + "? [y/N] ");
    char answer[16] = {};
    // Only the first character counts: "yes" and "Y" consent, while an empty line, " y" or the end
    // of input mean no.
    bool yes = std::fgets(answer, sizeof answer, stdin) && (answer[0] == 'y' || answer[0] == 'Y');
    if (!yes) say("Not written");
    return yes ? Consent::YES : Consent::NO;
}

// The last line of a table of differences: "1 channel and 0 settings differ".
std::string count_line(const std::string& text)
{
    // The text is expected to end in a newline; the search starts just before it and so finds the
    // newline ahead of the last line. For "a\nbc\n" (5 characters) last is 1, and 5 - 1 - 2 = 2
    // characters from index 2 give "bc". For a single line last is npos, and the unsigned
    // arithmetic wraps to size - 1: all but the newline.
    std::size_t last = text.rfind('\n', text.size() - 2);
    return text.substr(last == std::string::npos ? 0 : last + 1, text.size() - last - 2);
}

// How the job of the radio on port speaks of it: alone, the differences in
// full on standard output and the question unless yes; a port of a fleet
// (voice) says their count and asks nothing.
RadioTalk port_talk(const JobPort& port, const std::string& source, bool alone, bool yes, const Voice& voice)
{
    RadioTalk talk{"the radio on " + port.name(), "Reading the radio on " + port.name() + " to compare it with " + source,
                   {}, {}};
    if (!alone) {
        // voice is captured by value because the function lives on inside the job. It is the
        // caller's voice, not the one PagesJob wraps, so the count is not kept as the reason of a
        // failure.
        talk.show = [voice](const std::string& text) {
            voice.say(count_line(text));
            return true;
        };
        // ask stays empty here, so approve() lets a fleet's write go on whatever yes says.
        return talk;
    }
    talk.show = [](const std::string& text) { return print_out(text); };
    if (!yes) talk.ask = [source, name = port.name()] { return write_wanted(source, name); };
    return talk;
}

// The write of some pages into one radio as the engine's job (see
// cloning::WriteChanges), in the words of the command line: with --diff the
// radio read first and its differences shown through talk, else the pages
// of a full write (the settings pages left out with --keep-settings).
class ChangesJob : public PagesJob, cloning::ChangesFrontend {
public:
    // job_ is the last member on purpose: the engine receives *this when the other members are
    // ready, and it is destroyed first, while fe_ still lives. plan() is static and works from the
    // parameters alone.
    ChangesJob(const WriteChoice& how, const channel::Document& doc, std::string source, const JobPort& port,
               int timeout_s, RadioTalk talk, const InterruptGuard& guard, Voice voice,
               const image::Image* write_image)
        : PagesJob(std::move(voice)), how_(how), doc_(doc), source_(std::move(source)), port_(port),
          timeout_s_(timeout_s), talk_(std::move(talk)), guard_(guard),
          noun_(how.diff ? "changed page" : "page"),
          job_(*this, doc, port.device, nullptr, plan(how, doc, port, write_image))
    {
    }

    cloning::Transfer* next() override
    {
        cloning::Transfer* t = job_.next();
        // No further transfer means the engine has ended, so its end becomes the exit status;
        // until then status_ keeps the 1 it starts with.
        if (!t) status_ = status_of(job_.findings().end);
        return t;
    }

private:
    static cloning::ChangesPlan plan(const WriteChoice& how, const channel::Document& doc, const JobPort& port,
                                     const image::Image* write_image)
    {
        // Filled by position, so the order must follow the fields of ChangesPlan. The pages start
        // empty, and with --diff they stay so: what differs is known only after the radio was
        // read.
        cloning::ChangesPlan p{how.diff, how.keep_settings, how.verify, {},
                               port.backup_label, port.backups_kept, port.write_dumps, port.backup_writer,
                               write_image};
        if (!how.diff)
            p.pages = image::write_pages(write_image ? *write_image : image::build_write_image(doc), how.keep_settings);
        return p;
    }

    static int status_of(cloning::ChangesEnd end)
    {
        switch (end) {
        case cloning::ChangesEnd::UNCHANGED:
        case cloning::ChangesEnd::WRITTEN:
        case cloning::ChangesEnd::VERIFIED:
            return EXIT_DONE;
        // An end not listed above, a newly added one included, counts as a failure.
        default:
            return EXIT_FAILED;
        }
    }

    cloning::Frontend& transfer_frontend(cloning::ChangesPhase phase, const Pages& pages) override
    {
        using cloning::ChangesPhase;
        bool reads_back = phase == ChangesPhase::VERIFY || phase == ChangesPhase::VERIFY_AGAIN;
        if (phase == ChangesPhase::READ) voice_.say(talk_.reading);
        if (phase == ChangesPhase::READ_SETTINGS) voice_.say("Reading the settings of " + talk_.radio + " for its backup");
        if (reads_back)
            voice_.say("Verifying: reading back the " + plural(static_cast<int>(pages.size()), "page") + " written");
        // emplace destroys the frontend of the transfer before, so that transfer must be over, and
        // a reference returned earlier is dead from here on. Only the READ phase decodes, as
        // compared() needs the radio's table.
        fe_.emplace(guard_, timeout_s_, phase == ChangesPhase::READ, voice_);
        // An undecoded read counts as a verify unless told otherwise; this makes its progress say
        // "Reading".
        if (phase == ChangesPhase::READ_SETTINGS) fe_->reads_pages();
        if (phase != ChangesPhase::READ) fe_->name_pages(phase == ChangesPhase::WRITE ? noun_ : "page");
        return *fe_;
    }

    // Shows how the radio's table differs from the file's.
    bool compared(const cloning::ChangesFindings& f) override
    {
        const image::Decoded& radio = *f.radio;
        if (std::any_of(radio.findings.begin(), radio.findings.end(), [](const image::Finding& x) { return x.refused; }))
            voice_.say("the radio sent a channel or a setting that was refused: it is shown as blank");
        Table held{"the radio on " + port_.name(), radio.document.channels, radio.document.settings};
        // Settings kept are no difference.
        Table wanted{source_, doc_.channels, how_.keep_settings ? held.settings : doc_.settings};
        int differences = 0;
        // diff_text sets differences, so the count means something only after this call. The
        // reason is set here because a show that failed leaves no message in voice_ to take it
        // from.
        if (!talk_.show(diff_text(held, wanted, os::utf8_output(), differences))) {
            outcome_.reason = "standard output could not be written";
            return false;
        }
        // Tables are compared as decoded values but pages as bytes, so equal tables can still
        // leave pages to send. The job goes on in that case, and this line tells the user why.
        if (differences == 0 && !f.differing.empty())
            voice_.say("The table is the same, but " + plural(static_cast<int>(f.differing.size()), "page") +
                       " of the radio hold other bytes than the write sends");
        return true;
    }

    void nothing_to_write(const cloning::ChangesFindings&) override
    {
        voice_.say("Nothing to write: " + talk_.radio + " holds " + (how_.keep_settings ? "the channels of " : "") +
                   source_ + " already");
        outcome_.unchanged = true;
    }

    bool approve(const cloning::ChangesFindings& f) override
    {
        if (talk_.ask) {
            // NO and STOPPED both end the job before the write, but only NO sets declined, for
            // which outcome() fills in no reason. STOPPED brings its own; write_wanted never
            // returns it, another ask may.
            Consent answer = talk_.ask();
            outcome_.declined = answer == Consent::NO;
            if (answer == Consent::STOPPED) outcome_.reason = "Interrupted before the write";
            if (answer != Consent::YES) return false;
        }
        voice_.say("Writing " + plural(static_cast<int>(f.differing.size()), "changed page") + " into " + talk_.radio);
        return true;
    }

    void written(const cloning::ChangesFindings& f) override
    {
        outcome_.written = true;
        voice_.say("Written: " + plural(static_cast<int>(f.written.size()), noun_) +
                   (how_.keep_settings ? "; the radio keeps its own settings" : ""));
    }

    void page_wrong(std::uint16_t page, bool came_back, const image::Image& sent, const image::Image& back) override
    {
        // Bytes are compared only for a page that came back; for a lost one there is nothing to
        // show.
        voice_.say(came_back ? page_difference(page, sent, back)
                             : text::format("Page %04X did not come back from the radio", page));
    }

    void writing_again(const Pages& wrong) override
    {
        voice_.say("Writing " + plural(static_cast<int>(wrong.size()), "page") + " once more: " + page_names(wrong));
    }

    void finished(const cloning::ChangesFindings& f) override
    {
        // Only the two ends of a verify are told here; any other end adds no line and leaves
        // outcome_ as it was.
        if (f.end == cloning::ChangesEnd::VERIFIED) {
            voice_.say("Verified: every page written reads back the same");
            outcome_.verified = true;
        } else if (f.end == cloning::ChangesEnd::STILL_WRONG) {
            const Pages& wrong = f.still_wrong;
            voice_.say("Verify failed: " + std::string(wrong.size() == 1 ? "page " : "pages ") + page_names(wrong) +
                       (wrong.size() == 1 ? " reads" : " read") + " back otherwise after " +
                       (wrong.size() == 1 ? "it was" : "they were") + " written again");
        }
    }

    WriteChoice how_;
    const channel::Document& doc_;  // the caller's, the same for every port of a fleet
    std::string source_;
    JobPort port_;
    int timeout_s_;
    RadioTalk talk_;
    const InterruptGuard& guard_;
    std::string noun_;  // what the first write's pages are called
    std::optional<LineFrontend> fe_;
    cloning::WriteChanges job_;
};

}  // namespace

PagesJob::PagesJob(Voice voice) : last_(std::make_shared<std::string>())
{
    // Each message is passed on, then its first line is kept: "A\nB" keeps "A". An empty first
    // line or the partial-write note leaves the earlier line standing, so that the note does not
    // hide the cause. The string is shared because voice_ is copied into each LineFrontend, and
    // every copy must write to the one that outcome() reads.
    voice_ = Voice{[say = std::move(voice.say), last = last_](std::string_view text) {
                       say(text);
                       std::string first(text.substr(0, text.find('\n')));
                       if (!first.empty() && first != cloning::PARTIAL_WRITE_NOTE) *last = first;
                   },
                   std::move(voice.state)};
}

PagesOutcome PagesJob::outcome() const
{
    PagesOutcome o = outcome_;
    // A reason the job set itself wins over the last message. With neither, status 1 gives "exit
    // status 1".
    if (status_ != EXIT_DONE && !o.declined && o.reason.empty())
        o.reason = last_->empty() ? text::format("exit status %d", status_) : *last_;
    return o;
}

std::unique_ptr<PagesJob> pages_job(const WriteChoice& how, const channel::Document& doc, const std::string& source,
                                    const JobPort& port, int timeout_s, RadioTalk talk, const InterruptGuard& guard,
                                    Voice voice, const image::Image* write_image)
{
    // The job copies source and port but holds doc and guard by reference, so both must outlive
    // it.
    return std::make_unique<ChangesJob>(how, doc, source, port, timeout_s, std::move(talk), guard, std::move(voice),
                                        write_image);
}

WriteChoice write_choice(const CliArgs& args)
{
    // Filled by position, in the order of WriteChoice's fields. summary_run gets the first operand
    // or, without operands, the value of --image.
    return {args.has("--diff"), args.has("--keep-settings"), args.has("--verify"), args.has("--yes"),
            summary_run(args, "write", args.operands.empty() ? args.get("--image") : args.operands[0])};
}

bool writes_some_pages(const WriteChoice& how) { return how.diff || how.keep_settings; }

std::string page_difference(std::uint16_t page, const image::Image& sent, const image::Image& back)
{
    std::string wrote, read;
    for (std::size_t i = 0; i < image::PAGE_SIZE; ++i) {
        // page is the offset of the page's first byte, not an index: page 0018 starts at
        // sent[0x18]. The whole page must lie within both images.
        wrote += text::format("%02X", sent[page + i]);
        read += text::format("%02X", back[page + i]);
    }
    return text::format("Page %04X differs: wrote %s, the radio holds %s", page, wrote.c_str(), read.c_str());
}

int write_changes(const WriteChoice& how, const channel::Document& doc, const std::string& source,
                  const JobPort& chosen, const std::vector<std::string>& devices, int timeout_s)
{
    std::string channels = std::to_string(channel::channels_in_use(doc.channels)) + " channels";
    if (how.keep_settings) channels += ", not the settings";
    std::string done = how.diff ? "compared and written" : "written";
    // --verify replaces the phrase and the settings clause comes last: all three options give
    // "compared, written and verified, their settings kept".
    if (how.verify) done = how.diff ? "compared, written and verified" : "written and verified";
    if (how.keep_settings) done += ", their settings kept";
    if (devices.empty() && how.json) {
        if (!how.diff) say("Writing " + source + " (" + channels + ") into the radio on " + chosen.name());
        // Standard output holds the summary: the differences go to standard error.
        return run_fleet({chosen.device}, [&](const std::string&, const InterruptGuard& guard, Voice voice) {
            // A fleet of one, yet alone is true: the differences appear in full and the question
            // is asked unless --yes was given.
            RadioTalk talk = port_talk(chosen, source, true, how.yes, voice);
            talk.show = [](const std::string& text) {
                say(text.substr(0, text.size() - (text.ends_with('\n') ? 1 : 0)));
                return true;
            };
            return pages_job(how, doc, source, chosen, timeout_s, std::move(talk), guard, std::move(voice));
        }, done, how.json);
    }
    if (devices.empty()) {
        if (!how.diff) say("Writing " + source + " (" + channels + ") into the radio on " + chosen.name());
        // Declared before the job and so destroyed after it, since the job refers to it.
        InterruptGuard guard;
        Voice voice = plain_voice();
        auto job = pages_job(how, doc, source, chosen, timeout_s, port_talk(chosen, source, true, how.yes, voice), guard,
                             voice);
        return run_job(*job);
    }
    int radios = static_cast<int>(devices.size());
    if (how.diff)
        say("Comparing " + source + " (" + channels + ") with " + std::to_string(radios) +
            " radios at once, each written where it differs");
    else
        say("Writing " + source + " (" + channels + ") into " + std::to_string(radios) + " radios at once");
    // The jobs take their ports from writes and point to write_image, so both live here until
    // run_fleet returns.
    FleetWrites writes(devices);
    const image::Image write_image = image::build_write_image(doc);  // the same for every radio
    return run_fleet(devices, [&](const std::string& device, const InterruptGuard& guard, Voice voice) {
        const JobPort& port = writes.ports.at(device);
        // talk is made in a statement of its own because the call below moves voice away, and the
        // order in which arguments are evaluated is not fixed.
        RadioTalk talk = port_talk(port, source, false, how.yes, voice);
        return pages_job(how, doc, source, port, timeout_s, std::move(talk), guard, std::move(voice), &write_image);
    }, done, how.json);
}

}  // namespace cli
