// eep read and eep write against the simulated radio on a pseudo-terminal.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <thread>

#include "clone/sim_radio.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace {

// Runs the program against one or more simulated radios, each with its own device and directory,
// and checks whole transfers. Tables are read, written and read again, and files, backups and
// messages compared. Other tests make the radio fail in a chosen way, such as falling silent,
// refusing a page or storing a wrong bit, and check the exit status, the last lines of standard
// error and that the port can be used again. The CliTransfer fixture keeps no state between runs;
// what carries over lies in the radio and its directory.
const std::string EEP = std::string(EEP_BINARY_DIR) + "/eep";

struct CliTransfer : ::testing::Test {
    // The backups, dumps and EEP.CFG of these runs stay in the radio's directory.
    test::Outcome eep(const test::SimRadio& radio, std::vector<std::string> args) const
    {
        // The option goes right behind the command: {"read", a} becomes "read --port DEVICE a".
        // args therefore has to start with the command name.
        args.insert(args.begin() + 1, {"--port", radio.device});
        return test::run_program(EEP, args, env(radio));
    }
    static std::map<std::string, std::string> env(const test::SimRadio& radio)
    {
        return {{"XDG_STATE_HOME", radio.dir}, {"EEP_DUMP_DIR", radio.dir}, {"EEP_HOME", radio.dir}};
    }
    static std::string file(const std::string& path) { return test::read_bytes(path); }
    // The progress lines of err that start with verb ("Reading "), off a
    // terminal: "Reading channel 2 of 5, 40%".
    static std::vector<std::string> progress_lines(const std::string& err, const std::string& verb)
    {
        // The verb and one of the three parts must open the line, so "Reading the radio on" and
        // "Verifying: reading back" are left out. The three parts begin differently, so no line is
        // taken twice.
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string l; std::getline(in, l);)
            for (const char* part : {"settings page ", "channel ", "page "})
                if (l.starts_with(verb + part)) lines.push_back(l);
        return lines;
    }
};

TEST_F(CliTransfer, ReadThenWriteThenReadGivesTheSameFile)
{
    test::SimRadio radio({"--demo-channels"});
    ASSERT_TRUE(radio.running());
    std::string a = radio.dir + "/a.eep", b = radio.dir + "/b.eep", img = radio.dir + "/a.img";
    test::Outcome r1 = eep(radio, {"read", a, "--image", img});
    ASSERT_EQ(r1.status, 0) << r1.err;
    // The fixed pages come without a total (the channels in use are not
    // known yet), then the channels as N of M.
    EXPECT_EQ(progress_lines(r1.err, "Reading "),
              (std::vector<std::string>{"Reading settings page 1", "Reading channel 1 of 5, 20%",
                                        "Reading channel 2 of 5, 40%", "Reading channel 3 of 5, 60%",
                                        "Reading channel 4 of 5, 80%", "Reading channel 5 of 5, 100%"}))
        << r1.err;
    EXPECT_NE(r1.err.find("Wrote " + a + ": 5 channels"), std::string::npos) << r1.err;
    ASSERT_EQ(file(img).size(), 2048u);

    test::Outcome w = eep(radio, {"write", "--write-default-settings", a});
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_NE(w.err.find("Written: 11 pages\n"), std::string::npos) << w.err;
    test::Outcome r2 = eep(radio, {"read", b});
    ASSERT_EQ(r2.status, 0) << r2.err;
    EXPECT_EQ(file(b), file(a));

    // Every read kept the image it got, and the write the image it sent.
    test::Outcome list = test::run_program(EEP, {"backups"}, env(radio));
    std::vector<std::string> names;
    for (std::size_t p = 0, nl; (nl = list.out.find('\n', p)) != std::string::npos; p = nl + 1)
        names.push_back(list.out.substr(p, nl - p));
    ASSERT_EQ(names.size(), 3u) << list.out;
    EXPECT_TRUE(names[0].ends_with("-read.img"));
    EXPECT_EQ(file(names[0]), file(img));
    EXPECT_NE(names[1].find("-write"), std::string::npos) << names[1];
    EXPECT_NE(names[2].find("-read"), std::string::npos) << names[2];
}

TEST_F(CliTransfer, ReadsAtTheSameTimeEachKeepABackupOfTheirOwn)
{
    // Two radios, read at the same time, ten rounds: every backup announced
    // exists, and no two are the same file.
    test::SimRadio one({"--demo-channels"}), two({"--demo-channels"});
    ASSERT_TRUE(one.running() && two.running());
    std::map<std::string, std::string> shared = env(one);  // one state directory for both
    std::set<std::string> announced;
    for (int round = 0; round < 10; ++round) {
        // Both programs are started before either is waited for, so their reads overlap and may
        // look for a free backup name at the same moment.
        test::Program a(EEP, {"read", "--port", one.device, one.dir + "/a.eep"}, shared);
        test::Program b(EEP, {"read", "--port", two.device, two.dir + "/b.eep"}, shared);
        for (test::Program* p : {&a, &b}) {
            test::Outcome o = p->finish();
            ASSERT_EQ(o.status, 0) << o.err;
            std::size_t at = o.err.find("Image backup: ");
            ASSERT_NE(at, std::string::npos) << o.err;
            at += std::string("Image backup: ").size();
            // The path runs from behind the label to the end of the line. Being a set, announced
            // keeps a path given twice only once, so a clash shows as fewer than the 20 that 10
            // rounds of 2 reads must give.
            announced.insert(o.err.substr(at, o.err.find('\n', at) - at));
        }
    }
    EXPECT_EQ(announced.size(), 20u);
    std::set<std::string> contents;
    for (const std::string& path : announced) {
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
        EXPECT_EQ(file(path).size(), 2048u) << path;
    }
    test::Outcome list = test::run_program(EEP, {"backups"}, shared);
    // The listing must come to the same number, so no backup was lost and no stray file is counted
    // as one.
    EXPECT_NE(list.err.find("20 image backups in "), std::string::npos) << list.err;
}

TEST_F(CliTransfer, AnImageWritesBackTheTableItHolds)
{
    test::SimRadio radio({"--demo-channels"});
    ASSERT_TRUE(radio.running());
    std::string a = radio.dir + "/a.eep", img = radio.dir + "/a.img", c = radio.dir + "/c.eep";
    ASSERT_EQ(eep(radio, {"read", a, "--image", img}).status, 0);
    // A radio that lost its channels gets them back from the image.
    test::write_bytes(radio.dir + "/empty.eep", file(a).substr(0, file(a).find("\r\n 00") + 2));
    // empty.eep is a.eep cut in front of its first channel record. The + 2 keeps the line break
    // that ends the line before it, so the settings stay whole and only the channels go.
    ASSERT_EQ(eep(radio, {"write", radio.dir + "/empty.eep"}).status, 0);
    test::Outcome w = eep(radio, {"write", "--image", img, "--verify"});
    ASSERT_EQ(w.status, 0) << w.err;
    ASSERT_EQ(eep(radio, {"read", c}).status, 0);
    // c was read after the image was written, so equal files mean that all the channels came back.
    EXPECT_EQ(file(c), file(a));

    test::write_bytes(radio.dir + "/short.img", std::string(100, '\0'));
    // The radio is still there and answers, so the failure comes from the size of the file alone.
    test::Outcome bad = eep(radio, {"write", "--image", radio.dir + "/short.img"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("is not a radio image: it holds 100 bytes"), std::string::npos) << bad.err;
}

TEST_F(CliTransfer, VerifyReportsEveryPageTheRadioStoredOtherwise)
{
    test::SimRadio good({"--demo-channels"});
    std::string a = good.dir + "/a.eep";
    ASSERT_EQ(eep(good, {"read", a}).status, 0);
    test::Outcome ok = eep(good, {"write", a, "--verify", "--write-default-settings"});
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_NE(ok.err.find("Verified: every page written reads back the same\n"), std::string::npos);
    // The verify counts the 11 pages written as it reads them back, not the
    // check code page it reads first.
    EXPECT_NE(ok.err.find("Verifying: reading back the 11 pages written\n"), std::string::npos) << ok.err;
    std::vector<std::string> counted;
    for (int n = 1; n <= 11; ++n) counted.push_back("Verifying page " + std::to_string(n) + " of 11, " +
                                                    std::to_string(n * 100 / 11) + "%");
    EXPECT_EQ(progress_lines(ok.err, "Verifying "), counted) << ok.err;

    // The third write (page 0018) is stored with one bit flipped.
    test::SimRadio flipped({"--demo-channels", "--flip-bit-on-write", "3"});
    ASSERT_TRUE(flipped.running());
    test::write_bytes(flipped.dir + "/a.eep", file(a));
    test::Outcome bad = eep(flipped, {"write", flipped.dir + "/a.eep", "--verify", "--write-default-settings"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("Page 0018 differs: wrote "), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("Verify failed: 1 of 11 pages differ\n"), std::string::npos) << bad.err;
}

TEST_F(CliTransfer, ATimeOutReportsASilentRadioAndClosesThePort)
{
    test::SimRadio radio({"--demo-channels", "--silent-at", "1"});
    ASSERT_TRUE(radio.running());
    std::string a = radio.dir + "/a.eep";
    test::Outcome o = eep(radio, {"read", a, "--timeout", "1"});
    EXPECT_EQ(o.status, 1);
    // The message has to be the last thing printed, and its unit is in the singular for a time-out
    // of 1.
    EXPECT_TRUE(o.err.ends_with("No answer from the radio in 1 second\n")) << o.err;
    EXPECT_FALSE(std::filesystem::exists(a));
    // The port is free again at once: the next read gets the radio.
    test::Outcome again = eep(radio, {"read", a, "--timeout", "5"});
    EXPECT_EQ(again.status, 0) << again.err;

    // A time-out that is not a number is a bad command line, status 2, and not a failed transfer,
    // status 1.
    EXPECT_EQ(eep(radio, {"read", a, "--timeout", "soon"}).status, 2);
}

TEST_F(CliTransfer, TheTimeOutCountsFromTheLastWholeReplyNotFromTheLastByte)
{
    // The first reply trickles in a byte every 60 ms: the radio is never
    // silent for a second, but the reply takes longer than that. Bytes that
    // make no reply do not hold the time-out off; a time-out that leaves
    // room for the slow reply waits for it.
    struct Case {
        const char* timeout;
        int status;
        const char* last_line;  // "" when the read succeeds
    } cases[] = {{"1", 1, "No answer from the radio in 1 second\n"}, {"8", 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeout);
        test::SimRadio radio({"--demo-channels", "--slow-at", "1:60"});
        ASSERT_TRUE(radio.running());
        std::string a = radio.dir + "/a.eep";
        test::Outcome o = eep(radio, {"read", a, "--timeout", c.timeout});
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_EQ(std::filesystem::exists(a), c.status == 0);
        if (*c.last_line) {
            EXPECT_TRUE(o.err.ends_with(c.last_line)) << o.err;
        }
    }
}

TEST_F(CliTransfer, AWriteThatStopsAfterSomePagesSaysTheRadioMustBeWrittenAgain)
{
    const std::string part = "The radio now holds part of the new table: write it again before use.\n";
    test::SimRadio good({"--demo-channels"});
    std::string a = good.dir + "/a.eep";
    ASSERT_EQ(eep(good, {"read", a}).status, 0);
    struct Case {
        const char* name;
        std::vector<std::string> radio, args;
        std::string message;  // the line before the note; "" when no note
    } cases[] = {
        {"refused on page 3", {"--error-at", "3"}, {}, "Transfer data was bad !! ( Response is \"ERROR\". )\n"},
        {"silent after 2 pages", {"--silent-at", "3"}, {"--timeout", "1"}, "No answer from the radio in 1 second\n"},
        {"refused on page 1", {"--error-at", "1"}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SimRadio radio(c.radio);
        ASSERT_TRUE(radio.running());
        std::vector<std::string> args = {"write", "--write-default-settings", a};
        args.insert(args.end(), c.args.begin(), c.args.end());
        test::Outcome o = eep(radio, args);
        EXPECT_EQ(o.status, 1);
        if (c.message.empty()) {
            EXPECT_EQ(o.err.find(part), std::string::npos) << o.err;
        } else {
            EXPECT_TRUE(o.err.ends_with(c.message + part)) << o.err;
        }
    }
}

TEST_F(CliTransfer, CtrlCSigtermOrSighupEndsAReadCleanlyWithThePortClosed)
{
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(sig));
        test::SimRadio radio({"--demo-channels", "--silent-at", "1"});
        ASSERT_TRUE(radio.running());
        std::string a = radio.dir + "/a.eep";
        test::Program p(EEP, {"read", "--port", radio.device, a}, env(radio));
        ASSERT_TRUE(p.wait_err("Reading the radio on "));
        ASSERT_EQ(radio.settled_requests(1).size(), 1u);  // waiting for the silent radio
        p.signal(sig);
        test::Outcome o = p.finish(10000);
        EXPECT_EQ(o.status, 128 + sig);
        EXPECT_TRUE(o.err.ends_with("Interrupted: the transfer was stopped and the port closed\n")) << o.err;
        EXPECT_FALSE(std::filesystem::exists(a));
        test::Outcome again = eep(radio, {"read", a});
        EXPECT_EQ(again.status, 0) << again.err;
    }
}

TEST_F(CliTransfer, APortThatCannotBeOpenedIsReported)
{
    test::Outcome o = test::run_program(EEP, {"read", "--port", "/nonexistent/tty", "x.eep"},
                                        {{"XDG_STATE_HOME", "/nonexistent"}});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("/nonexistent/tty"), std::string::npos) << o.err;
    // A read takes its table from one radio, so two ports are refused as a bad command line.
    EXPECT_EQ(test::run_program(EEP, {"read", "--com1", "a", "--com2", "b", "x.eep"}).status, 2);
}

}  // namespace
