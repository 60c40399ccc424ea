// eep write and eep read on several simulated radios at once, in one
// process: a port that fails never stops the others, and the summary names
// it with its reason; Ctrl-C stops them all with their ports closed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "cli/cli_fleet.h"
#include "clone/sim_radio.h"
#include "serial/port_finder.h"
#include "support/demo_table.h"
#include "support/fake_devices.h"
#include "support/json_schema.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace {

// Runs the built eep program as a child process against simulated radios and judges it by its exit
// status, its standard error, its JSON on standard output and the files it leaves. The CliFleet
// fixture gives each test a directory of its own, builds the radios and cuts a port's row out of
// the summary. Tests that only need the result run eep to its end; those that look at a transfer
// under way start a test::Program, wait for a known state, look or send a signal, and then finish
// it. The JSON summary is turned back into the words of the text summary, so that the two are held
// to the same content.
const std::string EEP = std::string(EEP_BINARY_DIR) + "/eep";
// The reason a stopped radio gives in its summary row; the rows expected after a signal are a
// stage followed by this text.
const std::string INTERRUPTED = "Interrupted: the transfer was stopped and the port closed";

// GoogleTest builds a new fixture for each TEST_F, so files do not pass from one test to another.
// Cases looped over inside one test do share the directory, and a file left by an earlier case is
// still there for the next.
struct CliFleet : ::testing::Test {
    test::TempDir dir;
    std::string at(const std::string& name) const { return (dir.path / name).string(); }
    // State, dumps and home all lie under the test's directory. The test that counts the lines of
    // "eep backups" relies on this: it must see the backups of its own reads and no others.
    std::map<std::string, std::string> env() const
    {
        return {{"XDG_STATE_HOME", at("state")}, {"EEP_DUMP_DIR", dir.path.string()}, {"EEP_HOME", dir.path.string()}};
    }
    test::Outcome eep(const std::vector<std::string>& args) const { return test::run_program(EEP, args, env()); }

    // Three radios, the last with the given faults; each starts with the
    // demo channels.
    std::vector<std::unique_ptr<test::SimRadio>> radios(std::vector<std::string> faults = {}) const
    {
        std::vector<std::unique_ptr<test::SimRadio>> r;
        // The first two radios get no faults whatever the caller passes, so r[0] and r[1] show
        // that the fleet goes on and r[2] is the one to fail.
        for (int i = 0; i < 3; ++i) {
            std::vector<std::string> args = {"--demo-channels"};
            if (i == 2) args.insert(args.end(), faults.begin(), faults.end());
            r.push_back(std::make_unique<test::SimRadio>(args));
        }
        return r;
    }

    // A table to write: the demo radio's, read once, with channel 000 blank.
    std::string table_to_write(const test::SimRadio& radio) const
    {
        return test::demo_table_to_write(EEP, env(), radio.device, dir.path);
    }

    // The summary's line of a port.
    static std::string summary_line(const test::Outcome& o, const std::string& device)
    {
        // The search starts at the summary because progress lines before it name the same device.
        // The two blanks after the device belong to the match, so /dev/pts/1 is not found in the
        // row of /dev/pts/12. A missing summary or row gives "", which then fails the caller's
        // comparison.
        std::size_t at = o.err.find("Summary: ");
        if (at == std::string::npos) return "";
        std::size_t line = o.err.find("  " + device + "  ", at);
        if (line == std::string::npos) return "";
        // The 4 counts the two blanks before the device and the two after it. In "  /dev/pts/3
        // written" the text is taken from offset 14, after 10 characters of device, and ends
        // before the newline.
        std::string rest = o.err.substr(line + device.size() + 4, o.err.find('\n', line) - line - device.size() - 4);
        return rest.substr(rest.find_first_not_of(' '));  // after the padding to the longest device
    }
};

TEST_F(CliFleet, AFaultyRadioFailsAloneAndTheSummaryNamesIt)
{
    // The faults go to the third radio alone, the options to the whole command. The expected row
    // is stage, then ": ", then reason. A refusal at page 1 leaves no page written, so its stage
    // says nothing of a partial table; at page 5 four pages are already in the radio, and the
    // stage must say so.
    struct Case {
        std::string name;
        std::vector<std::string> faults, options;
        std::string stage, reason;
    } cases[] = {
        {"silent", {"--silent-at", "1"}, {"--timeout", "2"}, "not started (still waiting for its radio)",
         "No answer from the radio in 2 seconds"},
        {"a bit flipped in write 3", {"--flip-bit-on-write", "3"}, {}, "written, verify failed",
         "Verify failed: 1 of 10 pages differ"},
        {"refused on write 1", {"--error-at", "1"}, {}, "cut at page 1 of 10",
         "Transfer data was bad !! ( Response is \"ERROR\". )"},
        {"refused on write 5", {"--error-at", "5"}, {}, "cut at page 5 of 10 (the radio holds part of the new table)",
         "Transfer data was bad !! ( Response is \"ERROR\". )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = radios(c.faults);
        for (const auto& radio : r) ASSERT_TRUE(radio->running());
        // The table comes from a radio without faults. Faults are counted in requests, so a read
        // of the third radio here would shift the point at which it fails.
        std::string in = table_to_write(*r[0]);
        std::vector<std::string> args = {"write", "--verify", in};
        for (const auto& radio : r) args.insert(args.end(), {"--port", radio->device});
        args.insert(args.end(), c.options.begin(), c.options.end());
        test::Outcome o = eep(args);
        EXPECT_EQ(o.status, 1) << o.err;
        EXPECT_NE(o.err.find("Writing " + in + " (4 channels) into 3 radios at once\n"), std::string::npos) << o.err;
        EXPECT_NE(o.err.find("Summary: 2 of 3 radios written and verified\n"), std::string::npos) << o.err;
        EXPECT_EQ(summary_line(o, r[0]->device), "written and verified");
        EXPECT_EQ(summary_line(o, r[1]->device), "written and verified");
        EXPECT_EQ(summary_line(o, r[2]->device), c.stage + ": " + c.reason) << o.err;
        // The others hold the table, as a read of each shows.
        for (std::size_t i = 0; i < 2; ++i) {
            // diff compares the written file with what the radio now holds, and status 0 means no
            // difference. This checks the radio itself and not just the program's word that it was
            // written.
            test::Outcome d = eep({"diff", in, "--port", r[i]->device});
            EXPECT_EQ(d.status, 0) << d.out << d.err;
            EXPECT_NE(o.err.find(r[i]->device + ": Verified: every page written reads back the same\n"),
                      std::string::npos);
        }
        // Messages come with their port; states as plain lines off a terminal.
        EXPECT_NE(o.err.find(r[2]->device + ": " + c.reason + "\n"), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(r[0]->device + ": writing page "), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(r[0]->device + ": verifying page "), std::string::npos) << o.err;
    }
}

// The pids of the processes whose parent is pid.
std::vector<pid_t> children_of(pid_t pid)
{
    std::vector<pid_t> kids;
    DIR* d = ::opendir("/proc");
    // If the directory could not be opened, d is null and the loop body never runs, so the list
    // comes back empty.
    while (dirent* e = d ? ::readdir(d) : nullptr) {
        std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
        std::string line;
        // Entries of /proc that are no process have no stat file to read, and a process may end
        // between the listing and the open. Both are passed over.
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
        int ppid = 0;
        char state = 0;
        // The command name stands in parentheses and may itself hold blanks or a ')', so the
        // fields are read from after the last ')'. From "42 (a) b) S 7 ..." this takes state S and
        // parent 7.
        if (std::sscanf(line.c_str() + line.rfind(')') + 1, " %c %d", &state, &ppid) == 2 && ppid == pid)
            kids.push_back(std::atoi(e->d_name));
    }
    if (d) ::closedir(d);
    return kids;
}

// Whether process pid has device open.
bool holds(pid_t pid, const std::string& device)
{
    std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    DIR* d = ::opendir(fds.c_str());
    bool found = false;
    while (dirent* e = d ? ::readdir(d) : nullptr) {
        char target[256] = {};
        // Each entry of fd is a link to the file that is open, so its target is compared with the
        // device path. readlink writes no terminator; the zeroed buffer and the byte held back
        // supply it. The entries "." and ".." are no links and fail the call. A process that is
        // gone has no fd directory, which gives false.
        if (::readlink((fds + "/" + e->d_name).c_str(), target, sizeof target - 1) > 0 && device == target) found = true;
    }
    if (d) ::closedir(d);
    return found;
}

TEST_F(CliFleet, OneProcessHoldsEveryPortAndASilentRadioFailsAlone)
{
    auto r = radios({"--silent-at", "1"});
    for (const auto& radio : r) ASSERT_TRUE(radio->running());
    std::string in = table_to_write(*r[0]);
    // Started without waiting for its end, since the open descriptors and the children can be seen
    // only while the process lives.
    test::Program p(EEP, {"write", in, "--port", r[0]->device, "--port", r[1]->device, "--port", r[2]->device,
                          "--timeout", "2"},
                    env());
    ASSERT_TRUE(p.wait_err(r[2]->device + ": Image backup: "));  // its port is open, the radio silent
    // The fleet forks nothing: eep itself has the silent radio's port open,
    // and no process of its own.
    bool held = false;
    // Polls up to 100 times with 20 ms between, about two seconds at most, and stops as soon as
    // the port is seen open.
    for (int tries = 0; tries < 100 && !held; ++tries) {
        held = holds(p.pid(), r[2]->device);
        if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(held);
    // Has to come before finish: a process that has ended has no children, and the check would
    // then prove nothing.
    EXPECT_TRUE(children_of(p.pid()).empty());
    test::Outcome o = p.finish(30000);
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_NE(o.err.find("Summary: 2 of 3 radios written\n"), std::string::npos) << o.err;
    EXPECT_EQ(summary_line(o, r[0]->device), "written");
    EXPECT_EQ(summary_line(o, r[1]->device), "written");
    EXPECT_EQ(summary_line(o, r[2]->device),
              "not started (still waiting for its radio): No answer from the radio in 2 seconds");
}

TEST_F(CliFleet, TheDescriptorsForEveryPortAreFoundBeforeTheFirstOpens)
{
    // Forty ports that do not open: each is told when it is tried.
    std::vector<std::string> ports;
    // The names lie in the test's own directory and nothing is made there under them, so each open
    // fails at once and no radio is needed.
    for (int i = 0; i < 40; ++i) ports.insert(ports.end(), {"--port", at("no-radio-" + std::to_string(i))});
    test::write_bytes(at("in.csv"), "Location,Frequency\n0,446.0125\n");
    ASSERT_EQ(eep({"import-csv", at("in.csv"), at("in.eep")}).status, 0);
    // Both cases end with status 1, so the message and ports_tried tell them apart. With only the
    // soft limit lowered to 20 the ports are tried, and the status comes from their failing to
    // open. With both limits at 60, forty ports are too many and the run ends before the first is
    // tried.
    struct Case {
        const char* limits;  // soft and hard, as ulimit sets them
        int status;
        std::string message;  // "" for none
        bool ports_tried;
    } cases[] = {
        {"ulimit -Sn 20", 1, "", true},  // under the hard limit: the fleet goes on (os::allow_open_files raises it)
        {"ulimit -n 60", 1, "eep: 40 ports cannot be open at once: this system lets a process open at most 60 files "
                              "(ulimit -Hn)\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limits);
        for (const char* command : {"read", "write"}) {
            // bash gives the words after the script to $0 and "$@", so the program's path and its
            // arguments need no quoting inside the script. The limit is set in the shell and kept
            // across exec, which puts eep in the shell's place.
            std::vector<std::string> args = {"-c", std::string(c.limits) + " && exec \"$0\" \"$@\"", EEP, command};
            args.insert(args.end(), ports.begin(), ports.end());
            // The last argument differs by command: a read of several ports takes a directory to
            // fill, a write takes the table to send.
            args.push_back(std::string(command) == "read" ? at("radios") : at("in.eep"));
            test::Outcome o = test::run_program("/bin/bash", args, env());
            EXPECT_EQ(o.status, c.status) << o.err;
            // When a message is expected it must be the whole of standard error, which also rules
            // out a summary or a line about some port. An empty message means that the text is not
            // compared here.
            if (!c.message.empty()) {
                EXPECT_EQ(o.err, c.message);
            }
            // The last of the forty ports stands for them all: a line about number 39 shows that
            // the run went on to the end of the list, and its absence is required where the fleet
            // is refused.
            EXPECT_EQ(o.err.find("Cannot open " + at("no-radio-39")) != std::string::npos, c.ports_tried) << o.err;
        }
    }
}

TEST_F(CliFleet, CtrlCSigtermOrSighupStopsEveryRadioWithItsPortClosed)
{
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(sig));
        // Every radio silent at its first request: each transfer waits.
        std::vector<std::unique_ptr<test::SimRadio>> r;
        for (int i = 0; i < 3; ++i)
            r.push_back(std::make_unique<test::SimRadio>(std::vector<std::string>{"--demo-channels", "--silent-at", "1"}));
        for (const auto& radio : r) ASSERT_TRUE(radio->running());
        std::string out = at("out");
        test::Program p(EEP, {"read", "--port", r[0]->device, "--port", r[1]->device, "--port", r[2]->device, out},
                        env());
        // The fleet's one process has every port open.
        std::size_t open = 0;
        // Counts from zero on each pass, so a port seen twice is not added twice. With 250 tries
        // and 20 ms between them, the wait is about five seconds at most.
        for (int tries = 0; tries < 250 && open < 3; ++tries) {
            open = 0;
            for (const auto& radio : r) open += holds(p.pid(), radio->device);
            if (open < 3) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The signal must not go out before this holds. A port not yet open would leave the test
        // saying nothing about closing it.
        ASSERT_EQ(open, 3u);
        EXPECT_TRUE(children_of(p.pid()).empty());
        p.signal(sig);
        test::Outcome o = p.finish(10000);
        // The status follows the shell's convention for a process ended by a signal: 130 for
        // SIGINT, 143 for SIGTERM and 129 for SIGHUP.
        EXPECT_EQ(o.status, 128 + sig) << o.err;
        EXPECT_NE(o.err.find("Summary: 0 of 3 radios read\n"), std::string::npos) << o.err;
        for (const auto& radio : r) {
            EXPECT_EQ(summary_line(o, radio->device), "not started (still waiting for its radio): " + INTERRUPTED)
                << o.err;
            EXPECT_NE(o.err.find(radio->device + ": Interrupted: the transfer was stopped and the port closed\n"),
                      std::string::npos)
                << o.err;
        }
        // The same path is used for all three signals, so a directory left by one pass would also
        // show in the next.
        EXPECT_FALSE(std::filesystem::exists(out)) << "no radio was read into it";
        // Every port is free again: the next read of each works.
        for (const auto& radio : r) {
            // The same simulated radios are read again while they still run, so a port left locked
            // or a line left unusable would show as a status other than 0.
            test::Outcome again = eep({"read", "--port", radio->device, at("again.eep")});
            EXPECT_EQ(again.status, 0) << radio->device << ": " << again.err;
        }
    }
}

// The summary as a JSON document reads, one line a port: the device, then
// the words the text gives (made from the outcome, the stage and its pages,
// and the message), then the stage's name, the page it was cut at and of how
// many, whether the radio holds part of the new table and whether it
// succeeded; the first line is the count of radios, of those done and how
// the run ended. The document is valid by its schema.
std::vector<std::string> json_summary(const std::string& document, const std::string& dir)
{
    // EXPECT and not ASSERT, because GoogleTest's fatal checks may stand only in functions that
    // return void. After a failure the function goes on and returns what lines it has.
    EXPECT_EQ(test::schema_errors("summary", document, dir), "") << document;
    test::write_bytes(dir + "/summary.json", document);
    // Rebuilds each row's words from the fields alone, so a caller can compare them with the text
    // summary. The page a transfer was cut at is pages_written + 1: three pages written give "cut
    // at page 4". A stage the table does not know raises an error, and the status check below then
    // fails.
    const char* script =
        "import json, sys\n"
        "d = json.load(open(sys.argv[1]))\n"
        "c = d['counts']\n"
        "print(c['radios'], c['succeeded'], d['ended'], sep='|')\n"
        "done = {'verified': 'written and verified', 'written': 'written', 'read': 'read', 'unchanged': 'unchanged'}\n"
        "for p in d['radios']:\n"
        "    s, cut = p['stage'], p['stage'] == 'cut'\n"
        "    page = p['pages_written'] + 1 if cut else None\n"
        "    pages = p['pages'] if cut else None\n"
        "    text = {'done': done.get(p['outcome']), 'not_started': 'not started (still waiting for its radio)',\n"
        "            'cut': 'cut at page %s of %s' % (page, pages), 'verify_cut_short': 'written, verify cut short',\n"
        "            'verify_failed': 'written, verify failed', 'not_saved': 'read, not saved'}[s]\n"
        "    if p['partial']: text += ' (the radio holds part of the new table)'\n"
        "    if p['message']: text += ': ' + p['message']\n"
        "    print(p['port'], text, s, page, pages, p['partial'], p['outcome'] != 'failed', sep='|')\n";
    test::Outcome o = test::run_program("/usr/bin/env", {"python3", "-c", script, dir + "/summary.json"});
    EXPECT_EQ(o.status, 0) << o.err << document;
    std::vector<std::string> lines;
    // The first line holds the counts and radio i stands at index i + 1. If the script printed
    // nothing the list is empty, so a caller that indexes it has to check the size first.
    std::istringstream in(o.out);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST_F(CliFleet, TheSummaryNamesTheStageEachRadioReachedWhenASignalStopsTheFleet)
{
    // Four radios, each held at another stage when the signal comes: done,
    // silent at the first request, at the fourth page of the ten written,
    // and at the second page of the verify (the ten writes, then the
    // verify's first read).
    struct Radio {
        std::vector<std::string> faults;
        std::size_t held_at;  // requests the radio has seen when it is held
        // row is the text on standard error. The other four are compared with what the Python
        // script prints, hence its spellings None, True and False in place of the JSON ones.
        std::string row, stage, page, pages, partial;
    } radios[] = {
        {{}, 0, "written and verified", "done", "None", "None", "False"},
        {{"--silent-at", "1"}, 1, "not started (still waiting for its radio): " + INTERRUPTED, "not_started", "None",
         "None", "False"},
        {{"--silent-at", "4"}, 4, "cut at page 4 of 10 (the radio holds part of the new table): " + INTERRUPTED, "cut",
         "4", "10", "True"},
        {{"--silent-at", "12"}, 12, "written, verify cut short: " + INTERRUPTED, "verify_cut_short", "None", "None",
         "False"},
    };
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(sig));
        std::vector<std::unique_ptr<test::SimRadio>> r;
        for (const Radio& radio : radios) {
            std::vector<std::string> args = {"--demo-channels"};
            args.insert(args.end(), radio.faults.begin(), radio.faults.end());
            r.push_back(std::make_unique<test::SimRadio>(args));
            ASSERT_TRUE(r.back()->running());
        }
        // Only the first radio is read for the table. The other three have seen no request when
        // the fleet starts, so their fault numbers and held_at count the fleet's own requests.
        std::string in = table_to_write(*r[0]);
        std::vector<std::string> args = {"write", "--verify", "--json", in};
        for (const auto& radio : r) args.insert(args.end(), {"--port", radio->device});
        test::Program p(EEP, args, env());
        ASSERT_TRUE(p.wait_err(r[0]->device + ": Verified: "));
        // The first radio is waited for by its message, the others by the 1, 4 and 12 requests
        // they must have seen. A signal sent sooner would stop a radio at an earlier stage than
        // its row expects.
        for (std::size_t i = 1; i < r.size(); ++i)
            ASSERT_GE(r[i]->settled_requests(radios[i].held_at).size(), radios[i].held_at);
        p.signal(sig);
        test::Outcome o = p.finish(10000);
        EXPECT_EQ(o.status, 128 + sig) << o.err;
        EXPECT_NE(o.err.find("Summary: 1 of 4 radios written and verified\n"), std::string::npos) << o.err;
        std::vector<std::string> json = json_summary(o.out, dir.path.string());
        // One line of counts and four of radios. It is an ASSERT because the loop below indexes up
        // to json[4].
        ASSERT_EQ(json.size(), 5u) << o.out;
        EXPECT_EQ(json[0], "4|1|interrupted");
        for (std::size_t i = 0; i < r.size(); ++i) {
            SCOPED_TRACE(radios[i].stage);
            const Radio& want = radios[i];
            EXPECT_EQ(summary_line(o, r[i]->device), want.row) << o.err;
            // The middle part is taken from the text summary, so this line fails if the JSON
            // fields and the text disagree in a single word. Only the first radio succeeded, so
            // only its last field is True.
            EXPECT_EQ(json[i + 1], r[i]->device + "|" + summary_line(o, r[i]->device) + "|" + want.stage + "|" +
                                       want.page + "|" + want.pages + "|" + want.partial + "|" +
                                       (i == 0 ? "True" : "False"));
        }
    }
}

// The line of README.md that starts with start, without its indent.
std::string readme_line(const std::string& start)
{
    std::ifstream in(std::string(EEP_SOURCE_DIR) + "/README.md");
    // The first matching line wins. Lines of blanks alone are passed over before the substr, which
    // would throw on the position returned for them. A file that cannot be opened gives "" just as
    // a missing line does.
    for (std::string line; std::getline(in, line);)
        if (line.find_first_not_of(' ') != std::string::npos && line.substr(line.find_first_not_of(' ')).starts_with(start))
            return line.substr(line.find_first_not_of(' '));
    return "";
}

TEST_F(CliFleet, TheReadmesJqScriptPrintsThePortsThatFailed)
{
    // Three radios: one writes, one is silent, one hangs up after two pages.
    test::SimRadio good({"--demo-channels"}), silent({"--demo-channels", "--silent-at", "1"}),
        cut({"--demo-channels", "--silent-at", "3"});
    for (const test::SimRadio* r : {&good, &silent, &cut}) ASSERT_TRUE(r->running());
    std::string in = table_to_write(good);
    test::Outcome o = eep({"write", "--verify", "--json", "--timeout", "2", "--port", good.device, "--port",
                           silent.device, "--port", cut.device, in});
    EXPECT_EQ(o.status, 1) << o.err;
    test::write_bytes(at("summary.json"), o.out);
    // The command is taken from the README and not copied here, so a change to either the document
    // or the JSON that breaks the example fails this test.
    const std::string script = readme_line("jq ");
    ASSERT_NE(script, "") << "README.md has no line that starts with jq";
    EXPECT_NE(script.find("summary.json"), std::string::npos) << script;
    // The script names summary.json without a directory, so the shell first changes to where the
    // file was written. The directory arrives as $0 and needs no quoting in the script.
    test::Outcome failed = test::run_program("/bin/sh", {"-c", "cd \"$0\" && " + script, dir.path.string()});
    EXPECT_EQ(failed.status, 0) << failed.err;
    // The whole output is compared: the two failed ports in the order they were given, and no line
    // for the radio that succeeded.
    EXPECT_EQ(failed.out, silent.device + ": No answer from the radio in 2 seconds\n" + cut.device +
                              ": No answer from the radio in 2 seconds\n")
        << o.out;
    EXPECT_EQ(summary_line(o, silent.device), "not started (still waiting for its radio): No answer from the radio in 2 seconds");
}

TEST_F(CliFleet, OneRadioGivesTheSummaryOfTheSameShape)
{
    // One port, a read and a write: the summary a fleet gives, of one radio;
    // then a read of two at once, each radio's file named in its object.
    test::SimRadio radio({"--demo-channels"}), other({"--demo-channels"});
    ASSERT_TRUE(radio.running() && other.running());
    std::string in = table_to_write(radio);
    // The row json_summary gives for a radio that succeeded: stage done, no page it was cut at, no
    // partial table, success True. Only the words differ between a write, a read and a radio left
    // as it was.
    auto done = [](const test::SimRadio& r, const std::string& words) {
        return r.device + "|" + words + "|done|None|None|False|True";
    };
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> lines;  // of json_summary
    } cases[] = {
        {{"write", "--json", "--verify", "--port", radio.device, in}, {"1|1|done", done(radio, "written and verified")}},
        {{"read", "--json", "--port", radio.device, at("back.eep")}, {"1|1|done", done(radio, "read")}},
        // It holds the table already.
        {{"write", "--json", "--diff", "--yes", "--port", radio.device, in}, {"1|1|done", done(radio, "unchanged")}},
        {{"read", "--json", "--port", radio.device, "--port", other.device, at("radios")},
         {"2|2|done", done(radio, "read"), done(other, "read")}},
    };
    // The order of the cases matters. They share one radio, and the --diff write finds it
    // unchanged because the first case wrote the same table into it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[2]);
        test::Outcome o = eep(c.args);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(json_summary(o.out, dir.path.string()), c.lines) << o.out;
    }
    // Runs the last case again, by its index, to get at the raw document; a case put in before it
    // would shift that index. The two files are already there from the loop, so this read also
    // goes into a directory in use.
    std::string two = eep(cases[3].args).out;
    for (const test::SimRadio* r : {&radio, &other}) {
        std::string file = at("radios/") + cli::port_file_name(r->device, {}) + ".EEP";
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
        // Looks for the raw text, so port, number and file must follow each other in this order
        // with no blanks between them.
        EXPECT_NE(two.find("{\"port\":\"" + r->device + "\",\"number\":null,\"file\":\"" + file + "\""),
                  std::string::npos)
            << two;
    }

    // The read went into its file, and the summary names it.
    EXPECT_EQ(test::read_bytes(at("back.eep")).substr(0, 12), "LCD Display:");
    EXPECT_NE(eep({"read", "--json", "--port", radio.device, at("back.eep")}).out.find("\"file\":\"" + at("back.eep") + "\""),
              std::string::npos);

    // Standard output holds the summary, so no table goes there too.
    test::Outcome o = eep({"read", "--json", "--port", radio.device, "-"});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "eep read: --json prints the summary on standard output; give OUT.EEP as a file, not -\n");
    EXPECT_EQ(o.out, "");
}

TEST_F(CliFleet, EachRadioIsReadIntoAFileNamedAfterItsPort)
{
    // The radios behind links of the user's, named a, b and c; c hangs up.
    std::vector<std::unique_ptr<test::SimRadio>> r;
    for (const char* name : {"a", "b", "c"}) {
        std::vector<std::string> args = {"--demo-channels", "--link", at(std::string("radio-") + name)};
        // Only the radio named c gets the fault. Its link has a fixed name, so its row and its
        // missing file can be looked up without knowing the device behind it.
        if (*name == 'c') args.insert(args.end(), {"--hangup-at", "3"});
        r.push_back(std::make_unique<test::SimRadio>(args));
        ASSERT_TRUE(r.back()->running());
    }
    // The file mixes what a list of ports may hold: a comment, an empty line, a name with blanks
    // on both sides and a carriage return. Exactly three ports must come out of it, as the count
    // in the summary shows.
    test::write_bytes(at("ports"), "# the club's cables\n" + at("radio-a") + "\n\n  " + at("radio-b") + "  \r\n" +
                                        at("radio-c") + "\n");
    test::Outcome o = eep({"read", "--ports-from", at("ports"), at("out")});
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_NE(o.err.find("Summary: 2 of 3 radios read\n"), std::string::npos) << o.err;
    // Hung up at its third request, before the lock area told the pages.
    EXPECT_TRUE(summary_line(o, at("radio-c"))
                    .starts_with("cut at page 3: The connection on " + at("radio-c") + " was lost"))
        << o.err;
    std::string single = at("single.eep");
    ASSERT_EQ(eep({"read", "--port", r[0]->device, single}).status, 0);
    // All the radios start with the same demo channels, so one file read alone serves to check
    // both files of the fleet.
    EXPECT_EQ(test::read_bytes(at("out/radio-a.EEP")), test::read_bytes(single));
    EXPECT_EQ(test::read_bytes(at("out/radio-b.EEP")), test::read_bytes(single));
    EXPECT_FALSE(std::filesystem::exists(at("out/radio-c.EEP")));

    // Each read kept its image backup, each under a name of its own.
    test::Outcome list = eep({"backups"});
    // The two radios the fleet read to the end and the single read after it make three. Two
    // backups under one name would leave fewer lines.
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 3) << list.out;
}

TEST_F(CliFleet, OnePortIntoADirectoryIsReadIntoAFileNamedAfterThePort)
{
    test::SimRadio radio({"--demo-channels", "--link", at("radio-a")});
    ASSERT_TRUE(radio.running());
    std::filesystem::create_directory(at("out"));
    std::string single = at("single.eep");
    ASSERT_EQ(eep({"read", "--port", at("radio-a"), single}).status, 0);
    // The directory is given with and without a slash at its end; both must lead to the same file
    // name with a single slash in it.
    for (const std::string& d : {at("out"), at("out") + "/"}) {
        SCOPED_TRACE(d);
        // Takes away the file of the pass before, so that the comparison below cannot succeed on
        // an old copy. On the first pass there is nothing to remove, and that is no error.
        std::filesystem::remove(at("out/radio-a.EEP"));
        test::Outcome o = eep({"read", "--port", at("radio-a"), d});
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_NE(o.err.find("into " + at("out/radio-a.EEP")), std::string::npos) << o.err;
        EXPECT_EQ(test::read_bytes(at("out/radio-a.EEP")), test::read_bytes(single));
    }
    // A folder that is not there is refused saying what to do, the radio not asked.
    test::Outcome o = eep({"read", "--port", at("radio-a"), at("none") + "/"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "eep read: " + at("none") + "/ is not a directory: make it first (mkdir " + at("none") +
                         "/), or name the file to read into\n");
    EXPECT_FALSE(std::filesystem::exists(at("none")));
}

TEST_F(CliFleet, PortsAreNamedByTheNameThatStays)
{
    // The made-up device tree has a directory of its own, apart from the fixture's files.
    test::TempDir tree;
    test::FakeDevices fake(tree.path);
    ::setenv("EEP_PORTS_ROOT", tree.path.c_str(), 1);
    // The variable is set in the test's own process, because the search is called here directly
    // and not through eep. It is removed straight after, so that later tests in this process do
    // not search the made-up tree.
    std::vector<serial::SerialDevice> known = serial::find_serial_devices();
    ::unsetenv("EEP_PORTS_ROOT");
    const std::string by_id = "usb-FTDI_FT232R_USB_UART_A601XYZ-if00-port0";
    // The device and its by-id link must give one name, so a radio's file keeps its name whichever
    // way the port is given. A port known only by its path is named by that, and a path outside
    // the list by its end, with /dev/pts/3 becoming pts-3 and not a bare 3.
    struct Case {
        std::string device, name;
    } cases[] = {
        {"/dev/ttyUSB0", by_id},
        {test::FakeDevices::FTDI_ID, by_id},
        {"/dev/ttyS0", "ttyS0"},
        {test::FakeDevices::ACM_PATH, "pci-0000:00:14.0-usb-0:3:1.0"},
        {"/dev/pts/3", "pts-3"},
        {"/home/club/radio-a", "radio-a"},
    };
    for (const Case& c : cases) EXPECT_EQ(cli::port_file_name(c.device, known), c.name) << c.device;
}

TEST_F(CliFleet, ABadFleetCommandLineIsRefusedBeforeAnyRadioIsAsked)
{
    // An empty table is enough: the refusals expected below concern options and ports, not what
    // the table holds.
    test::write_bytes(at("in.eep"), "");
    test::write_bytes(at("empty"), "# no ports\n\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        // A part of standard error, not the whole. Status 2 goes with a bad command line, and 1
        // with a ports file that is missing or names no port. A control byte in a port's name must
        // be shown as the text \x1b and not sent to the terminal. /dev/a and /tmp/a are different
        // ports but both give the name a, so their files would collide.
        std::string message;
    } cases[] = {
        {{"write", "--port", "/dev/a", "--port", "/dev/a", at("in.eep")}, 2, "eep: the port /dev/a is given twice"},
        {{"write", "--port", "/dev/a\x1b[2J", "--port", "/dev/a\x1b[2J", at("in.eep")}, 2,
         "eep: the port /dev/a\\x1b[2J is given twice"},
        // Of two ports given twice, the one given first is named.
        {{"write", "--port", "/dev/b", "--port", "/dev/c", "--port", "/dev/c", "--port", "/dev/b", at("in.eep")}, 2,
         "eep: the port /dev/b is given twice"},
        {{"write", "--port", "/dev/a", "--port", "/dev/b", "--com1", "/dev/c", at("in.eep")}, 2,
         "eep: --com1 and --com2 name one radio"},
        {{"write", "--diff", "--port", "/dev/a", "--port", "/dev/b", at("in.eep")}, 2,
         "eep write: --diff with several radios asks no question; give --yes"},
        {{"read", "--image", at("x.img"), "--port", "/dev/a", "--port", "/dev/b", at("out")}, 2,
         "eep read: --image keeps the image of one radio"},
        {{"read", "--port", "/dev/a", "--port", "/tmp/a", at("out")}, 2, "would both be read into " + at("out") + "/a.EEP"},
        {{"read", "--ports-from", at("empty"), at("out")}, 1, at("empty") + ": it names no port"},
        {{"read", "--ports-from", at("none"), at("out")}, 1, at("none")},
    };
    for (const Case& c : cases) {
        test::Outcome o = eep(c.args);
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        // A summary would mean that the fleet had been started.
        EXPECT_EQ(o.err.find("Summary"), std::string::npos) << o.err;
        EXPECT_FALSE(std::filesystem::exists(at("out"))) << "a refused read makes no directory";
    }

    // No radio read: the directory the read made is gone again, one that
    // was there stays.
    test::Outcome none = eep({"read", "--port", at("no-a"), "--port", at("no-b"), at("out")});
    // Here the command line is good and the ports fail when opened, so unlike the cases above a
    // summary is given.
    EXPECT_EQ(none.status, 1) << none.err;
    EXPECT_NE(none.err.find("Summary: 0 of 2 radios read\n"), std::string::npos) << none.err;
    EXPECT_FALSE(std::filesystem::exists(at("out")));
    std::filesystem::create_directory(at("there"));
    EXPECT_EQ(eep({"read", "--port", at("no-a"), "--port", at("no-b"), at("there")}).status, 1);
    EXPECT_TRUE(std::filesystem::is_directory(at("there")));
}

TEST_F(CliFleet, AReadRefusesADirectoryOrOutputsItCannotUseBeforeAnyRadioIsAsked)
{
    test::write_bytes(at("file"), "kept\n");
    // Opening a FIFO to write waits until some process reads it, so a program that did not look at
    // the kind of file first could hang here instead of refusing.
    ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(at("fifo-inside"));
    // ttyUSB7.EEP is the name the file of the first port, /dev/ttyUSB7, would get. The directory
    // itself can be used; it is the output inside it that cannot.
    ASSERT_EQ(::mkfifo(at("fifo-inside/ttyUSB7.EEP").c_str(), 0600), 0);
    std::filesystem::create_directory(at("dir-inside"));
    std::filesystem::create_directory(at("dir-inside/ttyUSB7.EEP"));
    struct Case {
        std::string dir;
        int status;
        std::string message;
    } cases[] = {
        {"-", 2, "eep read: several radios are read into a directory, one file each; '-' (standard output) is none\n"},
        {at("file"), 1, "eep: " + at("file") + ": it is not a directory\n"},
        {at("fifo"), 1, "eep: " + at("fifo") + ": it is not a directory\n"},
        {at("file/sub"), 1, "eep: " + at("file/sub") + ": Not a directory\n"},
        {at("fifo-inside"), 1, "eep: " + at("fifo-inside/ttyUSB7.EEP") + ": it is not a regular file\n"},
        {at("dir-inside"), 1, "eep: " + at("dir-inside/ttyUSB7.EEP") + ": Is a directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        test::Outcome o = eep({"read", "--port", "/dev/ttyUSB7", "--port", "/dev/ttyUSB8", c.dir});
        EXPECT_EQ(o.status, c.status);
        // The message must be all there is on standard error, so neither a port that failed to
        // open nor a summary may appear beside it.
        EXPECT_EQ(o.err, c.message);
    }
    EXPECT_FALSE(std::filesystem::exists(at("-"))) << "no directory named -";
    // A refusal must leave what was in the way as it was: the file keeps its bytes and the FIFO is
    // not replaced by a regular file.
    EXPECT_EQ(test::read_bytes(at("file")), "kept\n");
    EXPECT_TRUE(std::filesystem::is_fifo(at("fifo-inside/ttyUSB7.EEP")));
}

}  // namespace
