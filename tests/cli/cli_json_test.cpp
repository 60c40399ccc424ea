// The JSON documents of eep show, diff, ports and backups, read with
// Python's JSON parser: the same values as the plain text of each, and each
// document valid by its schema.
#include <gtest/gtest.h>

#include <sstream>

#include "channel/record.h"
#include "file/eep_text.h"
#include "support/fake_devices.h"
#include "support/json_schema.h"
#include "support/program.h"
#include "support/table_image.h"
#include "support/temp_dir.h"

namespace {

const std::string EEP = std::string(EEP_BINARY_DIR) + "/eep";
const std::string AS_TEXT = std::string(EEP_SOURCE_DIR) + "/tests/cli/json_as_text.py";

// A table of every shift and tone mode, the band's top, a gap, and
// settings other than the defaults.
std::vector<std::string> table_lines()
{
    auto lines = test::with_line(9, "Beep: off");
    lines[5] = "Auto Power Off: 90min";
    lines[14] = "Starting memory number: 5 ch";
    lines.push_back(channel::merge_channel(12, test::fields("450.1250", 3, 3, "05.0000", 1, 2, 8, 12, 3)));
    lines.push_back(channel::merge_channel(100, test::fields("446.0125", 2, 3, "01.2500", 1, 3, 1, 38, 1)));
    lines.push_back(channel::merge_channel(243, test::fields("499.9950", 3, 2, "99.9950", 3, 3, 38, 38, 8)));
    return lines;
}

// The text of show or diff (in ASCII bars) as the JSON reader prints it:
// the column heading left out, each channel's fields between the bars
// trimmed and joined by "|".
std::string columns(const std::string& text)
{
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.find("number | Frequency") != std::string::npos) continue;
        if (line.find('|') != std::string::npos) {
            std::string side = line.starts_with("< ") || line.starts_with("> ") ? line.substr(0, 2) : "", joined;
            std::string rest = line.substr(side.size());
            for (std::size_t p = 0, bar = 0; bar != std::string::npos; p = bar + 1) {
                bar = rest.find('|', p);
                std::string f = rest.substr(p, bar == std::string::npos ? bar : bar - p);
                f.erase(0, f.find_first_not_of(' '));
                f.erase(f.find_last_not_of(' ') + 1);
                joined += (p == 0 ? "" : "|") + f;
            }
            line = side + joined;
        }
        out += line + "\n";
    }
    return out;
}

struct CliJson : ::testing::Test {
    test::TempDir dir;
    test::FakeDevices devices{dir.path / "root"};
    std::map<std::string, std::string> env = {
        {"LC_ALL", "C"}, {"XDG_STATE_HOME", (dir.path / "state").string()}, {"EEP_HOME", dir.path.string()},
        {"EEP_PORTS_ROOT", (dir.path / "root").string()}, {"EEP_COM1", ""}, {"EEP_COM2", ""}};

    std::string at(const std::string& name) const { return (dir.path / name).string(); }
    test::Outcome eep(const std::vector<std::string>& args) const { return test::run_program(EEP, args, env); }

    // eep ARGS with --json: its document read by the parser and printed as
    // the text of kind, and that text is expected to be want.
    void same_as_text(const std::string& kind, std::vector<std::string> args, const std::string& want,
                      int status = 0) const
    {
        args.insert(args.begin() + 1, "--json");
        test::Outcome o = eep(args);
        EXPECT_EQ(o.status, status) << o.err;
        ASSERT_TRUE(o.out.ends_with("}\n")) << o.out;
        EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << "one document on one line";
        test::write_bytes(at("doc.json"), o.out);
        test::Outcome parsed = test::run_program("/usr/bin/env", {"python3", AS_TEXT, kind}, {}, at("doc.json"));
        EXPECT_EQ(parsed.status, 0) << parsed.err << o.out;
        EXPECT_EQ(parsed.out, want) << o.out;
        EXPECT_EQ(test::schema_errors(kind, o.out, dir.path), "") << o.out;
    }
};

TEST_F(CliJson, ShowAndDiffHoldTheValuesOfTheirText)
{
    // A name that JSON must escape.
    const std::string t = at("t \"quoted\" \\ tab\t\xC3\xA9.eep");
    test::write_bytes(t, test::join(table_lines()));
    test::write_bytes(at("t.img"), test::image_of(test::join(table_lines())));
    auto other = table_lines();
    other[18] = test::rec_with(1, "001", test::REC_005);  // channel 005 moves to 001
    other[12] = "CALL/Tone Burst: Tone Burst";
    test::write_bytes(at("other.eep"), test::join(other));
    auto blank = test::with_line(9, "Beep: on");
    blank[0] = "LCD Display: Channel";
    blank[1] = "Display mode: CALL";
    blank[2] = "IF Frequency: 30.85";
    blank[3] = "Heterodyne: Upper";
    blank[5] = "Auto Power Off: off";
    blank[6] = "Key Lock: on";
    blank[7] = "Tone Burst: 2100";
    blank[9] = "Lamp mode: Hold";
    blank[10] = "Bell: on";
    blank[11] = "Power: Low";
    blank[12] = "CALL/Tone Burst: Tone Burst";
    blank[13] = "Courtesy Beep: off";
    blank[14] = "Starting memory number: 243 ch";
    test::write_bytes(at("blank.eep"), test::join(blank));

    struct Case {
        std::string kind;
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {"show", {"show", t}, 0},
        {"show", {"show", "--all", t}, 0},
        {"show", {"show", at("t.img")}, 0},
        {"diff", {"diff", t, at("other.eep")}, 1},
        {"diff", {"diff", at("other.eep"), at("t.img")}, 1},
        {"diff", {"diff", t, at("t.img")}, 0},
        {"diff", {"diff", at("blank.eep"), t}, 1},  // every setting and blank channels against used ones
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        test::Outcome text = eep(c.args);
        ASSERT_EQ(text.status, c.status) << text.err;
        std::string want = columns(text.out);
        if (c.kind == "show") want = c.args.back() + "\n" + want;
        same_as_text(c.kind, c.args, want, c.status);
    }
    // The settings that differ are there to compare.
    EXPECT_NE(eep({"diff", t, at("other.eep")}).out.find("< CALL/Tone Burst: CALL\n> CALL/Tone Burst: Tone Burst\n"),
              std::string::npos);
}

TEST_F(CliJson, PortsAndBackupsHoldTheValuesOfTheirText)
{
    // A device with COM1 and COM2 on it, one of them from EEP.CFG.
    env["EEP_COM2"] = test::FakeDevices::ACM_PATH;
    test::write_bytes(at("EEP.CFG"), "Default Com Port : COM1\r\nCOM1 Device : /dev/ttyACM0\r\n");
    test::Outcome text = eep({"ports"});
    ASSERT_EQ(text.status, 0) << text.err;
    ASSERT_NE(text.out.find("COM1  COM2\n"), std::string::npos) << text.out;
    same_as_text("ports", {"ports"}, text.out + text.err);
    env["EEP_PORTS_ROOT"] = at("none");
    test::Outcome none = eep({"ports"});
    same_as_text("ports", {"ports"}, none.err.substr(none.err.find('\n') + 1));

    // Backups of every kind, and a replaced file.
    std::filesystem::create_directories(dir.path / "state/eep/backups/files");
    for (const char* name : {"20261226-101500-read.img", "20261226-101501-radio3-write.img",
                             "20261226-101502-usb-FTDI_A601-if00-read.img", "20261226-101503-write.img",
                             "files/20261226-101504-MINE.EEP", "files/20261226-101505-x.eep"})
        test::write_bytes(dir.path / "state/eep/backups" / name, std::string(2048, '\0'));
    text = eep({"backups"});
    ASSERT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), 6) << text.out << text.err;
    same_as_text("backups", {"backups"}, text.out + text.err);
    std::filesystem::remove_all(dir.path / "state");
    text = eep({"backups"});
    same_as_text("backups", {"backups"}, text.out + text.err);
}

TEST_F(CliJson, TheSchemasRefuseWhatTheyDoNotDescribe)
{
    // A valid document of each kind, then the same with one fault: the check
    // that passes the commands' documents fails these.
    test::write_bytes(at("t.eep"), test::join(table_lines()));
    std::string show = eep({"show", "--json", at("t.eep")}).out;
    std::string ports = eep({"ports", "--json"}).out;
    ASSERT_EQ(test::schema_errors("show", show, dir.path), "");
    ASSERT_EQ(test::schema_errors("ports", ports, dir.path), "");
    auto with = [](std::string doc, const std::string& from, const std::string& to) {
        std::size_t at = doc.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? doc : doc.replace(at, from.size(), to);
    };
    struct Case {
        std::string kind, document, error;
    } cases[] = {
        {"show", with(show, "\"lcd_display\":\"frequency\"", "\"LCD Display\":\"Frequency\""), "LCD Display"},
        {"show", with(show, "\"beep\":false", "\"beep\":\"off\""), "settings/beep"},
        {"show", with(show, "\"frequency_mhz\":450.1250", "\"frequency_mhz\":\"450.1250\""), "channels/2"},
        {"show", with(show, "\"standard_input\":false", "\"standard_input\":\"no\""), "origin/standard_input"},
        {"ports", with(ports, "\"source\":\"default\"", "\"source\":\"the default\""), "source"},
        {"summary", "{\"radios\":2,\"succeeded\":2}", "radios"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        std::string errors = test::schema_errors(c.kind, c.document, dir.path);
        EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
    }
}

}  // namespace
