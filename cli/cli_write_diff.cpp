#include "cli/cli_write_diff.h"

#include <unistd.h>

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
#include "image/decode.h"
#include "image/write_plan.h"
#include "program/state.h"
#include "text/format.h"
#include "ui/panels.h"

namespace cli {

namespace {

using Pages = std::vector<std::uint16_t>;

std::string plural(int n, const std::string& noun) { return std::to_string(n) + " " + noun + (n == 1 ? "" : "s"); }

// "0018, 0060"
std::string page_names(const Pages& pages)
{
    std::string names;
    for (std::uint16_t p : pages) names += text::format(names.empty() ? "%04X" : ", %04X", p);
    return names;
}

// Whether the user wants the write, asked on the terminal.
Consent write_wanted(const std::string& source, const std::string& port)
{
    if (!::isatty(0)) {
        say("eep write: not written: the question needs a terminal (--yes writes without it)");
        return Consent::NO;
    }
    std::fputs(("Write " + source + " into the radio on " + port + "? [y/N] ").c_str(), stderr);
    std::fflush(stderr);
    char answer[16] = {};
    bool yes = std::fgets(answer, sizeof answer, stdin) && (answer[0] == 'y' || answer[0] == 'Y');
    if (!yes) say("Not written");
    return yes ? Consent::YES : Consent::NO;
}

// The last line of a table of differences: "1 channel and 0 settings differ".
std::string count_line(const std::string& text)
{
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
        talk.show = [voice](const std::string& text) {
            voice.say(count_line(text));
            return true;
        };
        return talk;
    }
    talk.show = [](const std::string& text) { return print_out(text); };
    if (!yes) talk.ask = [source, name = port.name()] { return write_wanted(source, name); };
    return talk;
}

// Writes the given pages of doc's write image into one radio; with verify
// reads them back, writes the pages that came back otherwise once more and
// reads those again.
class PagesWriteJob : public PagesJob {
public:
    // noun: what the pages are called ("changed page"); keep_settings: the
    // settings pages were left out on purpose, as the summary says.
    // radio: what the radio held before, as a read brought it.
    PagesWriteJob(const channel::Document& doc, JobPort port, Pages pages, std::string noun, bool keep_settings,
                  bool verify, int timeout_s, const InterruptGuard& guard, Voice voice,
                  std::optional<image::Image> radio = std::nullopt)
        : PagesJob(std::move(voice)), doc_(doc), img_(image::build_write_image(doc)), port_(std::move(port)),
          pages_(std::move(pages)), noun_(std::move(noun)), keep_settings_(keep_settings), verify_(verify),
          timeout_s_(timeout_s), guard_(guard)
    {
        // The backup is what the radio holds after the write.
        if (radio) kept_ = image::after_write(*radio, img_, pages_);
    }

    cloning::Transfer* next() override
    {
        if (!transfer_) return write(pages_, noun_);
        if (!transfer_->complete()) return nullptr;
        if (writing_) {
            if (round_ == 0) {
                outcome_.written = true;
                voice_.say("Written: " + plural(static_cast<int>(sent_.size()), noun_) +
                           (keep_settings_ ? "; the radio keeps its own settings" : ""));
            }
            if (!verify_) return done(EXIT_DONE);
            voice_.say("Verifying: reading back the " + plural(static_cast<int>(sent_.size()), "page") + " written");
            return read_back();
        }
        Pages wrong = differing();
        if (wrong.empty()) {
            voice_.say("Verified: every page written reads back the same");
            outcome_.verified = true;
            return done(EXIT_DONE);
        }
        if (round_++ == 0) {
            voice_.say("Writing " + plural(static_cast<int>(wrong.size()), "page") + " once more: " + page_names(wrong));
            return write(wrong, "page");
        }
        voice_.say("Verify failed: " + std::string(wrong.size() == 1 ? "page " : "pages ") + page_names(wrong) +
                   (wrong.size() == 1 ? " reads" : " read") + " back otherwise after " +
                   (wrong.size() == 1 ? "it was" : "they were") + " written again");
        return done(EXIT_FAILED);
    }

private:
    cloning::Transfer* done(int status)
    {
        status_ = status;
        return nullptr;
    }

    // A new transfer on the port, its front end counting noun.
    cloning::Transfer& fresh(bool writing, const std::string& noun)
    {
        writing_ = writing;
        transfer_.reset();
        fe_.emplace(guard_, timeout_s_, false, voice_);
        fe_->name_pages(noun);
        cloning::Transfer& t = transfer_.emplace(*fe_, port_.device);
        t.set_backup_label(port_.backup_label);
        return t;
    }

    cloning::Transfer* write(const Pages& pages, const std::string& noun)
    {
        sent_ = pages;
        cloning::Transfer& t = fresh(true, noun);
        return t.start_write(doc_, sent_, kept_ ? &*kept_ : nullptr) ? &t : nullptr;
    }

    cloning::Transfer* read_back()
    {
        cloning::Transfer& t = fresh(false, "page");
        return t.start_read(sent_) ? &t : nullptr;
    }

    // The pages just sent that the read back brought otherwise, or not at
    // all, each told.
    Pages differing() const
    {
        Pages wrong;
        for (std::uint16_t p : sent_) {
            if (!transfer_->pages().page_read(p)) {
                voice_.say(text::format("Page %04X did not come back from the radio", p));
            } else if (std::memcmp(&img_[p], &transfer_->image_read()[p], image::PAGE_SIZE) != 0) {
                voice_.say(page_difference(p, img_, transfer_->image_read()));
            } else {
                continue;
            }
            wrong.push_back(p);
        }
        return wrong;
    }

    channel::Document doc_;
    image::Image img_;  // the write image: what each page sent holds
    std::optional<image::Image> kept_;  // the radio after the write, when known
    JobPort port_;
    Pages pages_;
    std::string noun_;
    bool keep_settings_;
    bool verify_;
    int timeout_s_;
    const InterruptGuard& guard_;
    std::optional<LineFrontend> fe_;
    std::optional<cloning::Transfer> transfer_;
    Pages sent_;           // the pages of the last write
    bool writing_ = false; // the last transfer was a write
    int round_ = 0;        // 1 once pages were written a second time
};

// Reads one radio, tells how the table differs from doc through talk, and
// writes the pages that differ (as PagesWriteJob) once talk's question, if
// any, is answered yes.
class DiffWriteJob : public PagesJob {
public:
    DiffWriteJob(const WriteChoice& how, const channel::Document& doc, std::string source, JobPort port,
                 int timeout_s, RadioTalk talk, const InterruptGuard& guard, Voice voice)
        : PagesJob(std::move(voice)), how_(how), doc_(doc), source_(std::move(source)), port_(std::move(port)),
          timeout_s_(timeout_s), talk_(std::move(talk)), guard_(guard)
    {
    }

    cloning::Transfer* next() override
    {
        if (writer_) {
            cloning::Transfer* t = writer_->next();
            if (!t) {
                status_ = writer_->status();
                outcome_.written = writer_->outcome().written;
                outcome_.verified = writer_->outcome().verified;
            }
            return t;
        }
        if (!read_) {
            voice_.say(talk_.reading);
            fe_.emplace(guard_, timeout_s_, true, voice_);
            read_.emplace(*fe_, port_.device);
            read_->set_backup_label(port_.backup_label);
            return read_->start_read() ? &*read_ : nullptr;
        }
        if (!read_->complete() || !fe_->decoded()) return nullptr;
        std::optional<Pages> pages = plan(*fe_->decoded());
        if (!pages) return nullptr;
        if (pages->empty()) {
            voice_.say("Nothing to write: " + talk_.radio + " holds " + (how_.keep_settings ? "the channels of " : "") +
                       source_ + " already");
            outcome_.unchanged = true;
            status_ = EXIT_DONE;
            return nullptr;
        }
        if (talk_.ask) {
            Consent answer = talk_.ask();
            outcome_.declined = answer == Consent::NO;
            if (answer == Consent::STOPPED) outcome_.reason = "Interrupted before the write";
            if (answer != Consent::YES) return nullptr;
        }
        voice_.say("Writing " + plural(static_cast<int>(pages->size()), "changed page") + " into " + talk_.radio);
        writer_ = std::make_unique<PagesWriteJob>(doc_, port_, std::move(*pages), "changed page",
                                                  how_.keep_settings, how_.verify, timeout_s_, guard_, voice_,
                                                  read_->image_read());
        return next();
    }

private:
    // Shows how the radio's table differs from the file's and gives the
    // pages to send; nothing after a message.
    std::optional<Pages> plan(const image::Decoded& radio)
    {
        if (std::any_of(radio.findings.begin(), radio.findings.end(), [](const image::Finding& f) { return f.refused; }))
            voice_.say("the radio sent a channel or a setting that was refused: it is shown as blank");
        Table held{"the radio on " + port_.name(), radio.document.channels, radio.document.settings};
        // Settings kept are no difference.
        Table wanted{source_, doc_.channels, how_.keep_settings ? held.settings : doc_.settings};
        int differences = 0;
        if (!talk_.show(diff_text(held, wanted, utf8_output(), differences))) {
            outcome_.reason = "standard output could not be written";
            return std::nullopt;
        }
        image::Image img = image::build_write_image(doc_);
        Pages pages = image::changed_pages(image::write_pages(img, how_.keep_settings), img, read_->image_read(),
                                           read_->pages());
        if (differences == 0 && !pages.empty())
            voice_.say("The table is the same, but " + plural(static_cast<int>(pages.size()), "page") +
                       " of the radio hold other bytes than the write sends");
        return pages;
    }

    WriteChoice how_;
    channel::Document doc_;
    std::string source_;
    JobPort port_;
    int timeout_s_;
    RadioTalk talk_;
    const InterruptGuard& guard_;
    std::optional<LineFrontend> fe_;
    std::optional<cloning::Transfer> read_;
    std::unique_ptr<PagesWriteJob> writer_;
};

}  // namespace

PagesJob::PagesJob(Voice voice) : last_(std::make_shared<std::string>())
{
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
    if (status_ != EXIT_DONE && !o.declined && o.reason.empty())
        o.reason = last_->empty() ? text::format("exit status %d", status_) : *last_;
    return o;
}

std::unique_ptr<PagesJob> pages_job(const WriteChoice& how, const channel::Document& doc, const std::string& source,
                                    const JobPort& port, int timeout_s, RadioTalk talk, const InterruptGuard& guard,
                                    Voice voice)
{
    if (how.diff)
        return std::make_unique<DiffWriteJob>(how, doc, source, port, timeout_s, std::move(talk), guard,
                                              std::move(voice));
    image::Image img = image::build_write_image(doc);
    return std::make_unique<PagesWriteJob>(doc, port, image::write_pages(img, how.keep_settings), "page",
                                           how.keep_settings, how.verify, timeout_s, guard, std::move(voice));
}

WriteChoice write_choice(const CliArgs& args)
{
    return {args.has("--diff"), args.has("--keep-settings"), args.has("--verify"), args.has("--yes"), args.has("--json")};
}

bool writes_some_pages(const WriteChoice& how) { return how.diff || how.keep_settings; }

std::string page_difference(std::uint16_t page, const image::Image& sent, const image::Image& back)
{
    std::string wrote, read;
    for (std::size_t i = 0; i < image::PAGE_SIZE; ++i) {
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
    if (devices.empty()) {
        if (!how.diff) say("Writing " + source + " (" + channels + ") into the radio on " + chosen.name());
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
    std::string done = how.diff ? "compared and written" : "written";
    if (how.verify) done = how.diff ? "compared, written and verified" : "written and verified";
    if (how.keep_settings) done += ", their settings kept";
    return run_fleet(devices, [&](const std::string& device, const InterruptGuard& guard, Voice voice) {
        JobPort port = fleet_port(device);
        RadioTalk talk = port_talk(port, source, false, how.yes, voice);
        return pages_job(how, doc, source, port, timeout_s, std::move(talk), guard, std::move(voice));
    }, done, how.json);
}

}  // namespace cli
