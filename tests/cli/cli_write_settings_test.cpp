// Which settings eep write gives a radio: a table of the default settings
// (a CSV list's) leaves each radio its own and says so in one line;
// --write-default-settings writes the defaults all the same, --settings
// FILE those of another table; --keep-settings as before.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "clone/sim_radio.h"
#include "image/backup.h"
#include "image/layout.h"
#include "image/write_plan.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace {

// Runs the built program against simulated radios and checks which settings a write leaves in
// them. SetUp uses the program itself to make the shared inputs: a radio image whose settings
// differ from the defaults, a table imported from a CSV list, and that table with one setting
// changed. The tests write those tables to radios started from the image, then judge by exit
// status, by the messages, and by reading the radio back or comparing its memory page by page. All
// the files of a run go to the fixture's temporary directory, so one run can use what an earlier
// one left there.
const std::string EEP = std::string(EEP_BINARY_DIR) + "/eep";
// Starts with a space because the path of the table stands right before it in the message; the
// first test joins the two to find the line.
const std::string KEPT_LINE = " holds only the default settings: each radio keeps its own";

struct CliWriteSettings : ::testing::Test {
    test::TempDir dir;
    image::Image own{};  // a radio whose settings are its own: beep off, the LCD showing channels, the upper heterodyne

    std::string at(const std::string& name) const { return (dir.path / name).string(); }
    test::Outcome run(const std::vector<std::string>& args) const
    {
        return test::run_program(EEP, args, {{"XDG_STATE_HOME", dir.path.string()},
                                             {"EEP_DUMP_DIR", dir.path.string()}, {"EEP_HOME", dir.path.string()}});
    }
    // Replaces the first occurrence only. When from is missing, the test fails here and the text
    // comes back unchanged, so a reworded settings line shows up at its source and not as a
    // puzzling result of a later write.
    std::string edited(std::string text, const std::string& from, const std::string& to) const
    {
        std::size_t i = text.find(from);
        EXPECT_NE(i, std::string::npos) << from;
        if (i != std::string::npos) text.replace(i, from.size(), to);
        return text;
    }

    // The order matters: own.eep is an edit of what the demo radio held, and own is that radio's
    // memory after own.eep was written back. A fatal assertion here ends the set-up, and the test
    // body is then not run.
    void SetUp() override
    {
        test::SimRadio demo({"--demo-channels"});
        ASSERT_TRUE(demo.running());
        ASSERT_EQ(run({"read", "--port", demo.device, at("demo.eep")}).status, 0);
        // The three values put in are ones the defaults do not have, so a radio that kept its
        // settings can be told from one that was given the table's.
        std::string text = edited(edited(edited(test::read_bytes(at("demo.eep")), "Beep: on", "Beep: off"),
                                         "LCD Display: Frequency", "LCD Display: Channel"),
                                  "Heterodyne: Lower", "Heterodyne: Upper");
        test::write_bytes(at("own.eep"), text);
        ASSERT_EQ(run({"write", "--port", demo.device, at("own.eep")}).status, 0);
        demo.stop();
        own = demo.memory();
        // The club's list, and a table whose lamp holds.
        test::write_bytes(at("club.csv"), "Location,Frequency,Mode\r\n1,433.075000,FM\r\n2,433.100000,FM\r\n");
        ASSERT_EQ(run({"import-csv", at("club.csv"), at("club.eep")}).status, 0);
        // Differs from club.eep in this one line, which is enough for the program to treat the
        // settings as the table's own; the beep is still on, as in the defaults.
        test::write_bytes(at("lamp.eep"), edited(test::read_bytes(at("club.eep")), "Lamp mode: 5sec timer",
                                                 "Lamp mode: Hold"));
    }
};

TEST_F(CliWriteSettings, ACsvTableLeavesEachRadioItsOwnSettingsUnlessToldOtherwise)
{
    struct Case {
        const char* name;
        std::vector<std::string> options;
        bool says_kept;                      // the line that the radio keeps its own
        // Compared as whole lines of the table read back; the settings not listed are not checked.
        std::vector<std::string> settings;   // lines of the radio's settings after the write
    };
    const Case cases[] = {
        {"a plain write", {}, true, {"LCD Display: Channel", "Beep: off", "Lamp mode: 5sec timer"}},
        {"with --verify", {"--verify"}, true, {"LCD Display: Channel", "Beep: off"}},
        {"with --diff --yes", {"--diff", "--yes"}, true, {"LCD Display: Channel", "Beep: off"}},
        {"--keep-settings as asked", {"--keep-settings"}, false, {"LCD Display: Channel", "Beep: off"}},
        {"--write-default-settings", {"--write-default-settings"}, false,
         {"LCD Display: Frequency", "Beep: on", "Lamp mode: 5sec timer"}},
        {"--settings FILE", {"--settings", "LAMP"}, false,
         {"LCD Display: Frequency", "Beep: on", "Lamp mode: Hold"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new radio for each case, started from own, so that no case sees what the write before
        // it left.
        test::SimRadio radio({}, &own);
        ASSERT_TRUE(radio.running());
        std::vector<std::string> args = {"write", "--port", radio.device};
        // LAMP stands for the path of lamp.eep, which lies in the temporary directory of the
        // running test.
        for (const std::string& o : c.options) args.push_back(o == "LAMP" ? at("lamp.eep") : o);
        args.push_back(at("club.eep"));
        test::Outcome w = run(args);
        EXPECT_EQ(w.status, 0) << w.err;
        std::size_t line = w.err.find(at("club.eep") + KEPT_LINE);
        EXPECT_EQ(line != std::string::npos, c.says_kept) << w.err;
        if (line != std::string::npos) {
            // The search resumes one character into the KEPT_LINE just found, since line is where
            // the path starts and the path's length leads to the message. It looks for the message
            // without a path, so a repeat that names another file counts too.
            EXPECT_EQ(w.err.find(KEPT_LINE, line + at("club.eep").size() + 1), std::string::npos) << "said twice";
        }

        ASSERT_EQ(run({"read", "--port", radio.device, at("after.eep")}).status, 0);
        // The line end put in front lets the first line of the file match as well, since the
        // search below wants a line end on both sides of a setting.
        std::string after = "\r\n" + test::read_bytes(at("after.eep"));
        for (const std::string& s : c.settings) EXPECT_NE(after.find("\r\n" + s + "\r\n"), std::string::npos) << s;
        // The channels are the list's in every case.
        EXPECT_NE(after.find(" 001 ch \xB3 433.0750"), std::string::npos);
        // The radio began with the demo's channels and the list has only 1 and 2, so a channel 010
        // would mean that the write left old channels in place.
        EXPECT_EQ(after.find(" 010 ch"), std::string::npos) << "a demo channel stayed";
    }
}

TEST_F(CliWriteSettings, ATableWithSettingsOfItsOwnWritesThem)
{
    test::SimRadio radio({}, &own);
    ASSERT_TRUE(radio.running());
    test::Outcome w = run({"write", "--port", radio.device, at("lamp.eep")});
    EXPECT_EQ(w.status, 0) << w.err;
    EXPECT_EQ(w.err.find(KEPT_LINE), std::string::npos) << w.err;
    ASSERT_EQ(run({"read", "--port", radio.device, at("after.eep")}).status, 0);
    std::string after = test::read_bytes(at("after.eep"));
    EXPECT_NE(after.find("\r\nLamp mode: Hold\r\n"), std::string::npos);
    // The radio's own beep was off: this shows that the whole set of settings is written, not just
    // the one that differs from the defaults.
    EXPECT_NE(after.find("\r\nBeep: on\r\n"), std::string::npos);
}

TEST_F(CliWriteSettings, TheChoicesOfSettingsExcludeEachOtherAndAMissingFileFails)
{
    struct Case {
        std::vector<std::string> options;
        int status;
        std::string said;
    };
    const std::string club = at("club.eep"), missing = at("missing.eep");
    const Case cases[] = {
        {{"--settings", club, "--write-default-settings"}, 2,
         "eep write: give one of --keep-settings, --settings and --write-default-settings\n"},
        {{"--keep-settings", "--write-default-settings"}, 2,
         "eep write: give one of --keep-settings, --settings and --write-default-settings\n"},
        {{"--settings", missing}, 1, missing},
    };
    for (const Case& c : cases) {
        // There is no such port, so a case passes only if the program complains of the options or
        // the settings file, and not merely of the port.
        std::vector<std::string> args = {"write", "--port", at("no-radio")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(club);
        test::Outcome o = run(args);
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_NE(o.err.find(c.said), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find("Writing"), std::string::npos) << o.err;
    }
}

// The paths after each "Image backup: " of a run's messages.
std::vector<std::string> image_backups(const std::string& err)
{
    const std::string tag = "Image backup: ";
    std::vector<std::string> paths;
    // Moving at past the tag makes the next search start behind the current hit, which is what
    // ends the loop.
    for (std::size_t at = err.find(tag); at != std::string::npos; at = err.find(tag, at)) {
        at += tag.size();
        // On a last line without a line end find gives npos, and the count is then so large that
        // substr takes the rest of the text.
        paths.push_back(err.substr(at, err.find('\n', at) - at));
    }
    return paths;
}

TEST_F(CliWriteSettings, AWriteThatKeepsEachRadiosSettingsKeepsThemInItsBackup)
{
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int radios;
        // Options for the simulator. A hang-up at request 2 falls on R 030, the second page of the
        // settings, before anything is written.
        std::vector<std::string> fault;  // of each radio
        int status;
    };
    const Case cases[] = {
        {"--keep-settings", {"--keep-settings"}, 1, {}, 0},
        {"a table of the defaults", {}, 1, {}, 0},
        {"--keep-settings --verify", {"--keep-settings", "--verify"}, 1, {}, 0},
        {"a fleet of two", {"--keep-settings"}, 2, {}, 0},
        {"a fleet of two, a table of the defaults", {}, 2, {}, 0},
        // A settings read that fails writes nothing, and keeps no backup.
        {"the line hangs up in the settings read", {"--keep-settings"}, 1, {"--hangup-at", "2"}, 1},
        {"a fleet whose radios hang up in the settings read", {}, 2, {"--hangup-at", "2"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<test::SimRadio>> radios;
        std::vector<std::string> args = {"write"};
        for (int i = 0; i < c.radios; ++i) {
            radios.push_back(std::make_unique<test::SimRadio>(c.fault, &own));
            ASSERT_TRUE(radios.back()->running());
            args.insert(args.end(), {"--port", radios.back()->device});
        }
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(at("club.eep"));
        test::Outcome w = run(args);
        EXPECT_EQ(w.status, c.status) << w.err;
        std::vector<std::string> backups = image_backups(w.err);
        for (auto& r : radios) {
            std::vector<std::string> requests = r->settled_requests(2);
            // Fatal, because the two lines below index the list.
            ASSERT_GE(requests.size(), 2u);
            EXPECT_EQ(requests[0], "R 008") << "the settings are read first";
            EXPECT_EQ(requests[1], "R 030");
            if (c.status != 0) {
                for (const std::string& q : requests) EXPECT_NE(q[0], 'W') << q;
            }
            // Stopped before its memory is looked at further down, for failed and finished writes
            // alike.
            r->stop();
        }
        if (c.status != 0) {
            EXPECT_TRUE(backups.empty()) << w.err;
            for (auto& r : radios) EXPECT_EQ(r->memory(), own);
            continue;
        }
        // One backup for each radio, also in a fleet. The loop pairs them by position; the radios
        // began alike and got the same table, so the order of the messages should not change the
        // result.
        ASSERT_EQ(backups.size(), radios.size()) << w.err;
        for (std::size_t i = 0; i < backups.size(); ++i) {
            SCOPED_TRACE(backups[i]);
            EXPECT_NE(backups[i].find("-write"), std::string::npos) << "a write's";
            image::Image backup{};
            std::string reason;
            ASSERT_TRUE(image::read_image_file(backups[i], backup, reason)) << reason;
            // The radio's own settings, not the table's defaults.
            for (std::uint16_t p : image::SETTINGS_PAGES)
                EXPECT_EQ(std::memcmp(&backup[p], &own[p], image::PAGE_SIZE), 0) << p;
            // The channels as the write left them in the radio: the list's.
            image::Image after = radios[i]->memory();
            // Without this check the comparison below could also pass on a radio whose channels
            // were never written.
            EXPECT_NE(std::memcmp(&after[image::channel_offset(1)], &own[image::channel_offset(1)], image::PAGE_SIZE),
                      0) << "channel 001 was the demo's";
            for (std::uint16_t p : image::write_pages(backup, true))
                EXPECT_EQ(std::memcmp(&backup[p], &after[p], image::PAGE_SIZE), 0) << p;
        }
    }
}

}  // namespace
