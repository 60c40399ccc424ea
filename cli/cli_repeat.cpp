/*
 * Writes one table into a series of radios on a single port, pausing for an Enter between them,
 * and sums up what became of them. The run loop has one_radio drive a job transfer by transfer and
 * turn its results into a RepeatRadio, which is appended to radios before the tally is printed and
 * the next radio asked for. A single guard and a single input reader serve the whole run, so a
 * stop is seen at a question as well as after a write. The tallies, both summaries and the exit
 * status are all worked out from radios.
 */
#include "cli/cli_repeat.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "channel/record.h"
#include "cli/cli_input.h"
#include "cli/cli_output.h"
#include "cli/cli_write_diff.h"
#include "cli/fleet.h"
#include "os/input_line.h"
#include "os/standard_streams.h"
#include "os/wait.h"
#include "text/format.h"

namespace cli {

namespace {

constexpr const char* NEXT_RADIO = "Put the next radio in cloning mode and press Enter (q to stop)";

// The longest answer kept; the rest of a longer line is read and dropped.
constexpr std::size_t ANSWER_MAX = 256;

// How a line asked for on standard input came.
enum class Answer { LINE, END, INTERRUPTED };

// Reads one line from standard input, waiting on the stop too.
Answer read_answer(const InterruptGuard& guard, os::InputLine& input, std::string& line)
{
    line.clear();
    for (;;) {
        if (guard.interrupted()) return Answer::INTERRUPTED;
        // The second entry watches the guard, so that a stop also ends a wait in which no key is
        // pressed.
        os::WaitEntry entries[2] = {input.wait_entry(), {guard.waitable(), os::WAIT_IN, 0}};
        // Input already in hand must not wait for more to arrive, hence 0 instead of -1. After
        // EINTR the loop goes back to look at the guard; any other error counts as the end of the
        // input, so the run ends instead of spinning.
        if (os::wait(entries, input.ready() ? 0 : -1) < 0) {
            if (errno == EINTR) continue;
            return Answer::END;
        }
        // Looked at before the input is taken, so that a line arriving together with a stop is not
        // used as an answer.
        if (guard.interrupted()) return Answer::INTERRUPTED;
        if (entries[0].revents == 0 && !input.ready()) continue;
        switch (input.take(line)) {
        case os::InputLine::Got::NOTHING:
            continue;
        case os::InputLine::Got::LINE:
            return Answer::LINE;
        case os::InputLine::Got::END:
            // A last line without a line end still counts: input that ends right after "q" gives
            // LINE, and END is kept for when nothing was read.
            return line.empty() ? Answer::END : Answer::LINE;
        }
    }
}

// A line without the spaces around it.
std::string trimmed(const std::string& s)
{
    // On an empty or blank line both searches fail together, so testing first is enough. For " \ty
    // \r" first and last are both 2, and one character is kept.
    std::size_t first = s.find_first_not_of(" \t\r"), last = s.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// Asks question on standard error and reads the answer. On a terminal the
// keys typed while the radio was written are dropped first, and the
// question waits on its line; a script gets it as a line of its own.
Answer ask(const InterruptGuard& guard, os::InputLine& input, const std::string& question, std::string& answer)
{
    bool tty = os::is_terminal(os::Stream::input);
    // An Enter hit during the last write would otherwise answer at once and start on a radio not
    // yet swapped.
    if (tty) os::drop_typed_ahead();
    os::write_text(stderr, question + (tty ? " " : "\n"));
    Answer a = read_answer(guard, input, answer);
    if (tty && a != Answer::LINE) os::write_text(stderr, "\n");  // after ^C or ^D, the next line starts afresh
    answer = trimmed(answer);
    return a;
}

// The voice of a radio: message lines on standard error; the first line of
// the last message (a failure's own, before any note under it) is kept as
// the reason of a failure.
Voice radio_voice(std::string& last)
{
    // last is held by reference, so the string must outlive the job that carries this voice;
    // one_radio declares it before the job for that.
    return Voice{[&last](std::string_view text) {
                     say(text);
                     std::string first(text.substr(0, text.find('\n')));
                     if (!first.empty() && first != cloning::PARTIAL_WRITE_NOTE) last = first;
                 },
                 {}};
}

// The state of one repeat. The order of the members matters: how is made from args, and verify,
// diff and json from how, so how has to come before those three. args, doc and source are
// references to the caller's objects and must last until run returns.
struct Run {
    const CliArgs& args;
    const channel::Document& doc;
    const std::string& source;
    JobPort port;
    int timeout_s;
    InterruptGuard guard;
    os::InputLine input{ANSWER_MAX};
    WriteChoice how = write_choice(args);
    bool verify = how.verify;
    bool diff = how.diff;
    bool json = how.json.has_value();
    std::vector<RepeatRadio> radios{};

    // How the job of radio r speaks of it: the differences on standard
    // output (on standard error when it holds the JSON summary), the
    // question on the terminal unless --yes.
    RadioTalk talk(RepeatRadio& r)
    {
        RadioTalk t{"radio " + std::to_string(r.number),
                    text::format("Radio %d: reading it to compare it with %s", r.number, source.c_str()),
                    [this](const std::string& text) {
                        // With --json standard output has to hold nothing but the summary, so the
                        // differences go to standard error and count as printed.
                        if (!json) return print_out(text);
                        os::write_text(stderr, text);
                        return true;
                    },
                    {}};
        if (how.yes) return t;
        // r is held by reference, so this question must not be used after the call of one_radio
        // that owns r.
        t.ask = [this, &r] {
            std::string answer;
            Answer a = ask(guard, input, "Write " + source + " into radio " + std::to_string(r.number) + "? [y/N]", answer);
            if (a == Answer::INTERRUPTED) return Consent::STOPPED;
            // Anything but y or Y is a no, a bare Enter and the end of the input included. A stop
            // is returned separately above, so it is not taken for a refusal.
            if (a == Answer::LINE && (answer == "y" || answer == "Y")) return Consent::YES;
            say("Not written");
            return Consent::NO;
        };
        return t;
    }

    // Writes the radio numbered number (and verifies it): the whole table,
    // or with --diff or --keep-settings the pages eep write sends then.
    RepeatRadio one_radio(int number)
    {
        RepeatRadio r;
        r.number = number;
        std::string last;
        // A copy, so that the label stays with this radio and the port of the run is unchanged for
        // the next.
        JobPort radio_port = port;
        radio_port.backup_label = "radio" + std::to_string(number);
        std::unique_ptr<PortJob> job;
        // Stays null for a write of the whole table, which later decides how the result is read.
        // It points into the object job owns and is good only as long as job is.
        const PagesJob* pages = nullptr;
        if (!diff) say(text::format("Radio %d: writing %s", number, source.c_str()));
        if (writes_some_pages(how)) {
            std::unique_ptr<PagesJob> p = pages_job(how, doc, source, radio_port, timeout_s, talk(r), guard, plain_voice());
            pages = p.get();
            job = std::move(p);
        } else {
            job = write_job(doc, radio_port, timeout_s, verify, guard, radio_voice(last));
        }
        bool part = false;  // the radio stored some pages of a write cut short
        std::vector<TransferMark> ran;
        std::string read_backup;  // the backup of what the radio held, when no write kept one
        // The jobs decide inside next what follows, so each transfer is run and its results noted
        // before next is called again.
        while (cloning::Transfer* t = job->next()) {
            t->run();
            ran.push_back(mark_of(*t));
            // A read, such as a verify, must not change written, which tells how the latest write
            // went.
            if (!t->writes()) {
                if (read_backup.empty()) read_backup = t->backup();
                continue;
            }
            r.written = t->complete();
            // Once set it stays set: a write that stored 3 pages and then stopped marks the radio,
            // while one that stored none does not.
            part = part || (!t->complete() && t->stored() > 0);
            if (r.backup.empty()) r.backup = t->backup();
        }
        // Asked for after next has given null, because a job may settle its status in that last
        // call.
        int status = job->status();
        if (pages) {
            PagesOutcome o = pages->outcome();
            r.unchanged = o.unchanged;
            r.declined = o.declined;
            r.written = o.written;
            r.verified = o.verified;
            r.reason = o.reason;
        } else {
            // failed() goes by the reason, so a failure without any message still needs a text,
            // such as "exit status 1".
            if (status != EXIT_DONE) r.reason = last.empty() ? text::format("exit status %d", status) : last;
            r.verified = verify && status == EXIT_DONE;
        }
        if (part) r.reason += "; the radio holds part of the new table";
        if (r.backup.empty()) r.backup = read_backup;
        r.stage = port_stage(ran, status, "written");
        PageCounts counted = page_counts(ran);
        r.pages_written = counted.written;
        r.pages = counted.pages;
        r.pages_read = counted.read;
        return r;
    }

    std::string summary_text() const
    {
        std::string out = "Summary: " + text::counted(radios.size(), "radio", "radios") + ": " +
                          tally_text(repeat_tally(radios), verify, diff) + "\n";
        // The digits of the longest number, so that the outcomes line up: with 12 radios width is
        // 2, and radio 3 gets one space more than radio 12.
        std::size_t width = 0;
        for (const RepeatRadio& r : radios) width = std::max(width, std::to_string(r.number).size());
        for (const RepeatRadio& r : radios) {
            std::string n = std::to_string(r.number);
            out += "  radio " + n + std::string(width - n.size(), ' ') + "  " + r.outcome(verify) + "\n";
        }
        return out;
    }

    std::string summary_json(const std::string& ended) const
    {
        std::vector<RadioSummary> items;
        for (const RepeatRadio& r : radios) {
            RadioSummary s;
            s.port = port.device;
            s.number = r.number;
            // The same order as in RepeatRadio::outcome: a radio that was written but failed its
            // verify has both written and a reason, and must come out as FAILED.
            s.outcome = r.failed()      ? Outcome::FAILED
                        : r.unchanged   ? Outcome::UNCHANGED
                        : r.declined    ? Outcome::NOT_WRITTEN
                        : r.verified    ? Outcome::VERIFIED
                                        : Outcome::WRITTEN;
            s.stage = stage_name(r.stage.stage);
            s.pages_written = r.pages_written;
            s.pages = r.pages;
            s.pages_read = r.pages_read;
            s.partial = r.stage.partial;
            s.backup = r.backup;
            s.message = r.reason;
            items.push_back(std::move(s));
        }
        // The cli:: is needed, as the member of the same name hides the function. how.json has to
        // hold a value here, which run makes sure of by testing json first.
        return cli::summary_json(*how.json, items, ended);
    }

    int run()
    {
        say("Writing " + source + " (" + std::to_string(channel::channels_in_use(doc.channels)) + " channels" +
            (how.keep_settings ? ", not the settings" : "") + ") into one radio after another on " + port.name());
        std::string ended;
        for (int number = 1;; ++number) {
            radios.push_back(one_radio(number));
            const RepeatRadio& r = radios.back();
            say(text::format("Radio %d: %s", number, r.outcome(verify).c_str()));
            say("Tally: " + tally_text(repeat_tally(radios), verify, diff));
            // A stop during the write ends the run here, before the user is asked for another
            // radio.
            if (guard.interrupted()) {
                ended = "interrupted";
                break;
            }
            std::string answer;
            Answer a = ask(guard, input, NEXT_RADIO, answer);
            // While ended is empty the run goes on, so a bare Enter or any text other than q or Q
            // starts the next radio.
            if (a == Answer::INTERRUPTED) ended = "interrupted";
            else if (a == Answer::END) ended = "end_of_input";
            else if (answer == "q" || answer == "Q") ended = "quit";
            if (!ended.empty()) break;
        }
        std::string summary = summary_text();
        summary.pop_back();  // say ends the line
        say(summary);
        if (json && !print_out(summary_json(ended))) return EXIT_FAILED;
        // Only failed radios count; a run of unchanged or declined ones still ends as done.
        return repeat_tally(radios).failed > 0 ? EXIT_FAILED : EXIT_DONE;
    }
};

}  // namespace

std::string RepeatRadio::outcome(bool verify) const
{
    if (failed()) return "failed: " + reason;
    if (unchanged) return "unchanged";
    if (declined) return "not written";
    return verify ? "written and verified" : "written";
}

// Adds the flags as 0 or 1. One radio can count twice, as written and verified or as written and
// failed, so the sums need not come to the number of radios.
RepeatTally repeat_tally(const std::vector<RepeatRadio>& radios)
{
    RepeatTally t;
    for (const RepeatRadio& r : radios) {
        t.written += r.written;
        t.verified += r.verified;
        t.unchanged += r.unchanged;
        t.declined += r.declined;
        t.failed += r.failed();
    }
    return t;
}

// One written and two unchanged, with diff and without verify, give "1 written, 2 unchanged, 0 not
// written, 0 failed".
std::string tally_text(const RepeatTally& t, bool verify, bool diff)
{
    std::string text = std::to_string(t.written) + " written";
    if (verify) text += ", " + std::to_string(t.verified) + " verified";
    if (diff) text += ", " + std::to_string(t.unchanged) + " unchanged, " + std::to_string(t.declined) + " not written";
    return text + ", " + std::to_string(t.failed) + " failed";
}

// Reports the first problem found and no other. The last test concerns the question before a
// write, which needs a terminal; the Enters between radios may come from a script.
bool repeat_usable(const CliArgs& args, bool fleet, const std::string& path)
{
    if (!args.has("--repeat")) return true;
    const char* problem = nullptr;
    if (fleet) {
        problem = "--repeat writes one radio after another on one port; give one port";
    } else if (!os::input_open()) {
        problem = "--repeat reads its Enters from standard input, and it is closed";
    } else if (path == STANDARD_INPUT) {
        problem = "--repeat reads its Enters from standard input; give IN.EEP as a file, not -";
    } else if (args.has("--diff") && !args.has("--yes") && !os::is_terminal(os::Stream::input)) {
        problem = "--repeat --diff asks before each write, and standard input is no terminal; --yes writes without it";
    }
    if (problem) say(std::string("eep write: ") + problem);
    return problem == nullptr;
}

int write_repeat(const CliArgs& args, const channel::Document& doc, const std::string& source, const JobPort& port,
                 int timeout_s)
{
    // timeout_of leaves 0 when --timeout is not given, so 0 becomes 10 here and 30 stays 30.
    Run run{args, doc, source, port, timeout_s > 0 ? timeout_s : REPEAT_TIMEOUT_S, {}};
    return run.run();
}

}  // namespace cli
