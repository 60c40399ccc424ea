// eep write --repeat against simulated radios swapped on one cable (a link
// the test points at one radio after another), the Enters from a pipe: the
// tally and the summary name each radio, a failed one does not stop the
// run, the JSON summary holds what the text says, each radio gets the pages
// a write of it alone sends (the request logs), and every radio's image
// backups (and a fleet's) can be told apart.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "cli/cli_fleet.h"
#include "clone/sim_radio.h"
#include "serial/port_finder.h"
#include "support/demo_table.h"
#include "support/json_schema.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace {

const std::string EEP = std::string(EEP_BINARY_DIR) + "/eep";
const std::string NEXT = "Put the next radio in cloning mode and press Enter (q to stop)\n";

// Prints what a JSON document given as the file argv[2] holds, one line a
// value, in the words of the text the command prints.
const char* const FLATTEN_SUMMARY = R"(
import json, sys
d = json.load(open(sys.argv[1]))
words = {"written": "written", "verified": "written and verified", "unchanged": "unchanged",
         "not_written": "not written", "failed": "failed"}
if sys.argv[2] == "summary":
    assert d["command"] == "write" and d["repeat"] is True
    for r in d["radios"]:
        print("radio %d  %s%s" % (r["number"], words[r["outcome"]], ": " + r["message"] if r["message"] else ""))
        print("backup %d %s" % (r["number"], r["backup"]))
    c = d["counts"]
    assert c["radios"] == len(d["radios"]) and c["succeeded"] + c["failed"] == c["radios"]
    print("%d written, %d verified, %d failed" % (c["written"], c["verified"], c["failed"]))
    print("unchanged %d, not written %d" % (c["unchanged"], c["not_written"]))
    ports = set(r["port"] for r in d["radios"])
    assert len(ports) == 1
    print("ended %s, verify %s, diff %s, file %s, port %s" % (d["ended"], d["verify"], d["diff"], d["file"], ports.pop()))
else:
    for i in d["images"]:
        print("%s %s %s" % (i["kind"], i["radio"], i["path"]))
)";

struct CliRepeat : ::testing::Test {
    test::TempDir dir;
    std::string at(const std::string& name) const { return (dir.path / name).string(); }
    std::string cable = at("cable");
    std::map<std::string, std::string> env() const
    {
        return {{"XDG_STATE_HOME", at("state")}, {"EEP_DUMP_DIR", dir.path.string()}, {"EEP_HOME", dir.path.string()}};
    }
    test::Outcome eep(const std::vector<std::string>& args) const { return test::run_program(EEP, args, env()); }

    // The cable is plugged into radio.
    void plug(const test::SimRadio& radio) const
    {
        std::filesystem::remove(cable + ".new");
        std::filesystem::create_symlink(radio.device, cable + ".new");
        std::filesystem::rename(cable + ".new", cable);
    }

    // A table to write: the demo radio's, read once, with channel 000 blank.
    std::string table_to_write(const test::SimRadio& radio) const
    {
        return test::demo_table_to_write(EEP, env(), radio.device, dir.path);
    }

    // The table the demo radio holds, as eep reads it from radio.
    std::string demo_table(const test::SimRadio& radio) const
    {
        EXPECT_EQ(eep({"read", "--port", radio.device, at("held.eep")}).status, 0);
        return test::read_bytes(at("held.eep"));
    }

    // The lines python3 makes of a JSON document (what: "summary" or
    // "backups"); the test fails when it does not parse.
    std::string flattened(const std::string& json, const std::string& what) const
    {
        test::write_bytes(at("doc.json"), json);
        test::Outcome o = test::run_program("/usr/bin/env", {"python3", "-c", FLATTEN_SUMMARY, at("doc.json"), what});
        EXPECT_EQ(o.status, 0) << o.err << json;
        return o.out;
    }

    // The images `eep backups --json` lists, as "KIND RADIO PATH" lines.
    std::string image_backups() const
    {
        test::Outcome o = eep({"backups", "--json"});
        EXPECT_EQ(o.status, 0) << o.err;
        return flattened(o.out, "backups");
    }
};

// The Enters for eep: a FIFO, written by the test.
struct Enters {
    std::string path;
    int fd = -1;
    explicit Enters(std::string p) : path(std::move(p))
    {
        ::mkfifo(path.c_str(), 0600);
        // Read and write: the open waits for no reader, and eep's own open
        // finds a writer.
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    }
    ~Enters() { close(); }
    void line(const std::string& text) const { ASSERT_EQ(::write(fd, (text + "\n").data(), text.size() + 1), static_cast<ssize_t>(text.size() + 1)); }
    void close()
    {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// eep write --repeat with options of in, from fixture f, into each of
// radios in turn: the next is plugged in once the one before came to its
// outcome ("written"), then q ends the run.
test::Outcome repeat(const CliRepeat& f, const std::vector<std::string>& options, const std::string& in,
                     const std::vector<std::pair<const test::SimRadio*, std::string>>& radios)
{
    std::vector<std::string> args = {"write", "--repeat", "--port", f.cable, in};
    args.insert(args.begin() + 2, options.begin(), options.end());
    Enters enters(f.at("enters"));
    f.plug(*radios[0].first);
    test::Program p(EEP, args, f.env(), enters.path);
    for (std::size_t n = 0; n < radios.size(); ++n) {
        std::string outcome = "Radio " + std::to_string(n + 1) + ": " + radios[n].second + "\nTally: ";
        EXPECT_TRUE(p.wait_err(outcome)) << outcome;
        if (n + 1 < radios.size()) f.plug(*radios[n + 1].first);
        enters.line(n + 1 < radios.size() ? "" : "q");
    }
    return p.finish();
}

// The lines of text that start with prefix, without it.
std::string lines_starting(const std::string& text, const std::string& prefix)
{
    std::string found;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t nl = std::min(text.find('\n', pos), text.size());
        if (text.compare(pos, prefix.size(), prefix) == 0) found += text.substr(pos + prefix.size(), nl - pos - prefix.size()) + "\n";
        pos = nl + 1;
    }
    return found;
}

// text with its first `from` replaced by `to`.
std::string edited(std::string text, const std::string& from, const std::string& to)
{
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The requests of radio after the first `from` of them, once at least
// `more` more came.
std::vector<std::string> requests_after(const test::SimRadio& radio, std::size_t from, std::size_t more)
{
    std::vector<std::string> all = radio.settled_requests(from + more);
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
}

// The write requests among requests ("W 070").
std::vector<std::string> writes_of(const std::vector<std::string>& requests)
{
    std::vector<std::string> w;
    for (const std::string& r : requests)
        if (r[0] == 'W') w.push_back(r);
    return w;
}

// What the text of a run says from its summary on.
std::string summary_of(const std::string& err)
{
    std::size_t s = err.find("Summary: ");
    return s == std::string::npos ? "" : err.substr(s);
}

TEST_F(CliRepeat, ThreeRadiosOneSilentAreTalliedAndSummedUpEach)
{
    test::SimRadio first({"--demo-channels"}), silent({"--demo-channels", "--silent-at", "1"}),
        third({"--demo-channels"});
    for (const test::SimRadio* r : {&first, &silent, &third}) ASSERT_TRUE(r->running());
    std::string in = table_to_write(first);
    plug(first);
    Enters enters(at("enters"));
    ASSERT_GE(enters.fd, 0);
    test::Program p(EEP, {"write", "--repeat", "--verify", "--json", "--timeout", "2", "--port", cable, in}, env(),
                    enters.path);
    ASSERT_TRUE(p.wait_err("Radio 1: written and verified\nTally: 1 written, 1 verified, 0 failed\n" + NEXT))
        << p.finish().err;
    plug(silent);
    enters.line("");
    ASSERT_TRUE(p.wait_err("Radio 2: failed: No answer from the radio in 2 seconds\n"
                           "Tally: 1 written, 1 verified, 1 failed\n" + NEXT))
        << p.finish().err;
    plug(third);
    enters.line("");
    ASSERT_TRUE(p.wait_err("Tally: 2 written, 2 verified, 1 failed\n" + NEXT)) << p.finish().err;
    enters.close();  // the end of the input ends the run
    test::Outcome o = p.finish();
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_EQ(summary_of(o.err), "Summary: 3 radios: 2 written, 2 verified, 1 failed\n"
                                 "  radio 1  written and verified\n"
                                 "  radio 2  failed: No answer from the radio in 2 seconds\n"
                                 "  radio 3  written and verified\n")
        << o.err;
    EXPECT_NE(o.err.find("Writing " + in + " (4 channels) into one radio after another on " + cable + " (COM1)\n"),
              std::string::npos)
        << o.err;

    // The first and the third hold the table; the silent one what it had.
    EXPECT_EQ(eep({"diff", in, "--port", first.device}).status, 0);
    EXPECT_EQ(eep({"diff", in, "--port", third.device}).status, 0);
    EXPECT_EQ(eep({"diff", in, "--port", silent.device}).status, 1);

    // The JSON summary on standard output says what the text says.
    EXPECT_EQ(test::schema_errors("summary", o.out, dir.path), "") << o.out;
    std::string lines = flattened(o.out, "summary");
    EXPECT_EQ(lines_starting(lines, "radio "), lines_starting(summary_of(o.err), "  radio ")) << lines;
    EXPECT_NE(lines.find("\n2 written, 2 verified, 1 failed\nunchanged 0, not written 0\n"
                         "ended end_of_input, verify True, diff False, file " + in + ", port " + cable + "\n"),
              std::string::npos)
        << lines;

    // Each radio's backups carry its number: the write of each, the reads
    // of the verifies, and the first read of the table without one.
    std::string images = image_backups();
    for (int n = 1; n <= 3; ++n) {
        std::string radio = "radio" + std::to_string(n);
        std::size_t w = images.find("write " + radio + " ");
        ASSERT_NE(w, std::string::npos) << images;
        std::string path = images.substr(w + 7 + radio.size(), images.find('\n', w) - w - 7 - radio.size());
        EXPECT_TRUE(path.ends_with("-" + radio + "-write.img")) << path;
        EXPECT_NE(lines.find("backup " + std::to_string(n) + " " + path + "\n"), std::string::npos) << lines;
        EXPECT_EQ(images.find("read " + radio + " ") != std::string::npos, n != 2) << images;
    }
    EXPECT_NE(images.find("read None "), std::string::npos) << images;
}

TEST_F(CliRepeat, QOrCtrlCEndTheRunWithTheSummary)
{
    struct Case {
        std::string name;
        std::vector<std::string> faults;
        std::string when;  // what eep says when the test acts
        int signal;        // 0: the test answers q
        int status;
        std::string summary;
    } cases[] = {
        {"q", {}, NEXT, 0, 0, "Summary: 1 radio: 1 written, 0 failed\n  radio 1  written\n"},
        {"Ctrl-C at the question", {}, NEXT, SIGINT, 130, "Summary: 1 radio: 1 written, 0 failed\n  radio 1  written\n"},
        {"Ctrl-C while writing",
         {"--slow-at", "3:300"},
         "Writing page 3 of",
         SIGINT,
         130,
         "Summary: 1 radio: 0 written, 1 failed\n"
         "  radio 1  failed: Interrupted: the transfer was stopped and the port closed; the radio holds part of "
         "the new table\n"},
    };
    test::SimRadio demo({"--demo-channels"});
    ASSERT_TRUE(demo.running());
    std::string in = table_to_write(demo);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--demo-channels"};
        args.insert(args.end(), c.faults.begin(), c.faults.end());
        test::SimRadio radio(args);
        ASSERT_TRUE(radio.running());
        plug(radio);
        Enters enters(at("enters-" + std::to_string(&c - cases)));
        test::Program p(EEP, {"write", "--repeat", "--port", cable, in}, env(), enters.path);
        ASSERT_TRUE(p.wait_err(c.when)) << p.finish().err;
        if (c.signal) p.signal(c.signal);
        else enters.line(" q ");
        test::Outcome o = p.finish(20000);
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_EQ(summary_of(o.err), c.summary) << o.err;
        EXPECT_EQ(o.err.find("Radio 2"), std::string::npos) << o.err;
    }
}

TEST_F(CliRepeat, DiffWritesOnlyTheRadiosThatDiffer)
{
    test::SimRadio holding({"--demo-channels"}), other({"--demo-channels"});
    ASSERT_TRUE(holding.running() && other.running());
    std::string in = table_to_write(holding);
    ASSERT_EQ(eep({"write", "--port", holding.device, in}).status, 0);
    plug(holding);
    Enters enters(at("enters"));
    test::Program p(EEP, {"write", "--repeat", "--diff", "--yes", "--port", cable, in}, env(), enters.path);
    ASSERT_TRUE(p.wait_err("Nothing to write: radio 1 holds " + in + " already\nRadio 1: unchanged\n")) << p.finish().err;
    plug(other);
    enters.line("");
    enters.line("q");
    test::Outcome o = p.finish();
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(summary_of(o.err),
              "Summary: 2 radios: 1 written, 1 unchanged, 0 not written, 0 failed\n"
              "  radio 1  unchanged\n  radio 2  written\n")
        << o.err;
    // What the write changed, as eep diff shows it, on standard output.
    EXPECT_NE(o.out.find("1 channel and 1 setting differ\n"), std::string::npos) << o.out;
    EXPECT_EQ(eep({"diff", in, "--port", other.device}).status, 0);
}

TEST_F(CliRepeat, DiffSendsEachRadioOnlyItsOwnChangedPageAndReadsBackOnlyThat)
{
    test::SimRadio first({"--demo-channels"}), second({"--demo-channels"});
    ASSERT_TRUE(first.running() && second.running());
    // The file changes channel 2 (page 0070); the second radio holds the
    // file but for channel 3 (page 0078).
    const std::string held = demo_table(first);
    const std::string in = at("in.eep");
    test::write_bytes(in, edited(held, "439.1250", "439.1375"));
    test::write_bytes(at("other.eep"), edited(test::read_bytes(in), "462.5625", "462.5750"));
    ASSERT_EQ(eep({"write", "--port", second.device, at("other.eep")}).status, 0);
    std::size_t first_before = first.settled_requests(12).size(), second_before = second.settled_requests(11).size();

    test::Outcome o = repeat(*this, {"--diff", "--yes", "--verify"}, in,
                             {{&first, "written and verified"}, {&second, "written and verified"}});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(summary_of(o.err), "Summary: 2 radios: 2 written, 2 verified, 0 unchanged, 0 not written, 0 failed\n"
                                 "  radio 1  written and verified\n  radio 2  written and verified\n")
        << o.err;
    for (int n : {1, 2})
        EXPECT_NE(o.err.find("Writing 1 changed page into radio " + std::to_string(n) + "\n"), std::string::npos) << o.err;
    // Each radio: the whole read (7 fixed pages and 5 channels), then its
    // one page written and read back.
    std::vector<std::string> of_first = requests_after(first, first_before, 14),
                             of_second = requests_after(second, second_before, 14);
    ASSERT_EQ(of_first.size(), 14u);
    ASSERT_EQ(of_second.size(), 14u);
    EXPECT_TRUE(writes_of({of_first.begin(), of_first.begin() + 12}).empty());
    EXPECT_EQ(std::vector<std::string>(of_first.begin() + 12, of_first.end()), (std::vector<std::string>{"W 070", "R 070"}));
    EXPECT_EQ(std::vector<std::string>(of_second.begin() + 12, of_second.end()), (std::vector<std::string>{"W 078", "R 078"}));
    EXPECT_EQ(eep({"diff", in, "--port", first.device}).status, 0);
    EXPECT_EQ(eep({"diff", in, "--port", second.device}).status, 0);

    // The read and the write of each carry its number.
    std::string images = image_backups();
    for (const char* b : {"read radio1 ", "write radio1 ", "read radio2 ", "write radio2 "})
        EXPECT_NE(images.find(b), std::string::npos) << b << " in\n" << images;
}

TEST_F(CliRepeat, KeepSettingsSendsNoSettingsPageAndEachRadioKeepsItsOwn)
{
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::string outcome;
        std::vector<std::string> written;  // the write requests to each radio
    } cases[] = {
        {"the channels", {"--keep-settings"}, "written",
         {"W 010", "W 018", "W 020", "W 028", "W 060", "W 068", "W 070", "W 078", "W 0B0"}},
        {"the changed channel, verified", {"--keep-settings", "--diff", "--yes", "--verify"}, "written and verified",
         {"W 070"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SimRadio first({"--demo-channels"}), second({"--demo-channels"});
        ASSERT_TRUE(first.running() && second.running());
        // The file changes channel 2 and, to be left as it is, the beep.
        std::string in = at("in.eep");
        test::write_bytes(in, edited(edited(demo_table(first), "439.1250", "439.1375"), "\r\nBeep: on\r\n",
                                     "\r\nBeep: off\r\n"));
        std::size_t first_before = first.settled_requests(12).size();
        test::Outcome o = repeat(*this, c.options, in, {{&first, c.outcome}, {&second, c.outcome}});
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_NE(o.err.find("Writing " + in + " (5 channels, not the settings) into one radio after another on "),
                  std::string::npos)
            << o.err;
        EXPECT_NE(o.err.find("; the radio keeps its own settings\n"), std::string::npos) << o.err;
        EXPECT_EQ(writes_of(requests_after(first, first_before, c.written.size())), c.written);
        EXPECT_EQ(writes_of(second.settled_requests(c.written.size())), c.written);
        // Each holds the file's channels and its own beep.
        for (const test::SimRadio* r : {&first, &second}) {
            test::Outcome d = eep({"diff", in, "--port", r->device});
            EXPECT_TRUE(d.out.ends_with("0 channels and 1 setting differ\n")) << d.out;
        }
    }
}

TEST_F(CliRepeat, WhatCannotGoWithARepeatIsRefusedFirst)
{
    test::write_bytes(at("in.eep"), "");
    struct Case {
        std::vector<std::string> args;
        std::string message;
        bool closed_input = false;  // eep starts with standard input closed
    } cases[] = {
        {{"--repeat", "--port", "/dev/null", "--port", "/dev/zero", at("in.eep")},
         "eep write: --repeat writes one radio after another on one port; give one port\n"},
        {{"--repeat", "--port", "/dev/null", "-"},
         "eep write: --repeat reads its Enters from standard input; give IN.EEP as a file, not -\n"},
        {{"--repeat", "--diff", "--port", "/dev/null", at("in.eep")},
         "eep write: --repeat --diff asks before each write, and standard input is no terminal; --yes writes "
         "without it\n"},
        {{"--repeat", "--port", "/dev/null", at("in.eep")},
         "eep write: --repeat reads its Enters from standard input, and it is closed\n", true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"write"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        if (c.closed_input) args.insert(args.begin(), {"-c", "exec \"$0\" \"$@\" <&-", EEP});
        test::Outcome o = c.closed_input ? test::run_program("/bin/sh", args, env()) : eep(args);
        EXPECT_EQ(o.status, 2) << o.err;
        EXPECT_EQ(o.err, c.message);
        EXPECT_EQ(o.out, "");
    }
}

TEST_F(CliRepeat, AFleetsBackupsCarryThePortsNames)
{
    // The radios of every case live to the end, so that no two share a
    // pseudo-terminal's name.
    test::SimRadio a({"--demo-channels"}), b({"--demo-channels"}), c({"--demo-channels"}), d({"--demo-channels"});
    ASSERT_TRUE(a.running() && b.running() && c.running() && d.running());
    std::string in = table_to_write(a);
    struct Case {
        std::vector<std::string> options;
        std::vector<const test::SimRadio*> radios;
    } cases[] = {
        {{"--verify"}, {&a, &b}},
        // The read is the comparison's; the pages read back keep no backup.
        {{"--diff", "--yes", "--verify"}, {&c, &d}},
    };
    std::vector<serial::SerialDevice> known = serial::find_serial_devices();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.options[0]);
        std::vector<std::string> args = {"write"};
        args.insert(args.end(), k.options.begin(), k.options.end());
        for (const test::SimRadio* r : k.radios) args.insert(args.end(), {"--port", r->device});
        args.push_back(in);
        test::Outcome o = eep(args);
        ASSERT_EQ(o.status, 0) << o.err;
        std::string images = image_backups();
        for (const test::SimRadio* r : k.radios) {
            std::string name = cli::port_file_name(r->device, known);  // pts-N for a pseudo-terminal
            for (const char* kind : {"write", "read"}) {
                std::string line = std::string(kind) + " " + name + " ";
                std::size_t found = images.find(line);
                ASSERT_NE(found, std::string::npos) << images;
                EXPECT_NE(images.find("-" + name + "-" + kind + ".img\n", found), std::string::npos) << images;
            }
        }
    }
}

}  // namespace
