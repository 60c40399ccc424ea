// An image backup of a read taken by every command that reads a channel
// table, its settings kept: checked, exported, sorted, converted, and
// written into a radio as the converted file is.
#include <gtest/gtest.h>

#include "channel/record.h"
#include "clone/sim_radio.h"
#include "file/eep_file.h"
#include "file/eep_text.h"
#include "image/decode.h"
#include "image/layout.h"
#include "support/program.h"
#include "support/table_image.h"
#include "support/temp_dir.h"

namespace {

const std::string EEP = std::string(EEP_BINARY_DIR) + "/eep";

// The settings that are not the defaults, as the file's lines give them.
const std::string SETTINGS_KEPT = "Beep: off\r\nLamp mode: Hold\r\nBell: off\r\nPower: Low\r\n";
const std::string START_KEPT = "Starting memory number: 5 ch\r\n";

// A table of three channels out of order, with settings other than the
// defaults.
std::string table_text()
{
    auto lines = test::with_line(9, "Beep: off");
    lines[9] = "Lamp mode: Hold";
    lines[11] = "Power: Low";
    lines[14] = "Starting memory number: 5 ch";
    lines.push_back(channel::merge_channel(100, test::fields("446.0125", 2, 3, "01.2500", 1, 3, 1, 38, 1)));
    return test::join(lines);
}

image::Image image_from(const std::string& bytes)
{
    image::Image img{};
    std::copy(bytes.begin(), bytes.end(), img.begin());
    return img;
}

struct ImageBackup : ::testing::Test {
    test::TempDir dir;
    std::map<std::string, std::string> env = {{"XDG_STATE_HOME", (dir.path / "state").string()},
                                              {"EEP_HOME", dir.path.string()}};
    std::string at(const std::string& name) const { return (dir.path / name).string(); }
    test::Outcome eep(const std::vector<std::string>& args, const std::string& input = "/dev/null") const
    {
        return test::run_program(EEP, args, env, input);
    }
    // What a radio of the demo channels holds after eep write ARGS.
    image::Image written(std::vector<std::string> args, const std::string& input = "/dev/null") const
    {
        test::SimRadio radio({"--demo-channels"});
        EXPECT_TRUE(radio.running());
        args.insert(args.begin() + 1, {"--port", radio.device});
        test::Outcome o = eep(args, input);
        EXPECT_EQ(o.status, 0) << o.err;
        radio.stop();
        return radio.memory();
    }
};

TEST_F(ImageBackup, EveryCommandTakesTheBackupWithItsSettings)
{
    // A radio holding the table; its read keeps the image as a backup.
    const image::Image held = image_from(test::image_of(table_text()));
    std::string backup;
    {
        test::SimRadio radio({}, &held);
        ASSERT_TRUE(radio.running());
        test::Outcome r = eep({"read", "--port", radio.device, at("read.eep")});
        ASSERT_EQ(r.status, 0) << r.err;
        test::Outcome list = eep({"backups"});
        ASSERT_NE(list.out.find("-read.img\n"), std::string::npos) << list.out;
        backup = list.out.substr(0, list.out.find('\n'));
    }
    const std::string read = test::read_bytes(at("read.eep"));
    ASSERT_NE(read.find(SETTINGS_KEPT), std::string::npos) << read;
    ASSERT_NE(read.find(START_KEPT), std::string::npos) << read;

    test::Outcome check = eep({"check", backup});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.err, backup + ": a radio image with 3 channels\n");

    // convert writes the table and the settings the read wrote.
    test::Outcome convert = eep({"convert", backup, at("converted.eep")});
    EXPECT_EQ(convert.status, 0) << convert.err;
    EXPECT_EQ(convert.err, "Converting " + backup + " into " + at("converted.eep") +
                               ": 3 channels and the image's settings\n");
    EXPECT_EQ(test::read_bytes(at("converted.eep")), read);

    // The backup's outputs are the read file's, the settings with them.
    struct Case {
        std::vector<std::string> args;  // IN the input, OUT a file written
    } cases[] = {
        {{"export-csv", "IN", "OUT"}},
        {{"sort", "IN", "-o", "OUT"}},
        {{"sort", "--by", "tone", "IN", "-o", "OUT"}},
        {{"pack", "IN", "-o", "OUT"}},
        {{"import-csv", "--settings", "IN", at("list.csv"), "OUT"}},
    };
    ASSERT_EQ(eep({"export-csv", at("read.eep"), at("list.csv")}).status, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::string outputs[2];
        for (int i = 0; i < 2; ++i) {
            std::vector<std::string> args;
            for (const std::string& a : c.args) args.push_back(a == "IN" ? (i ? backup : at("read.eep")) : a == "OUT" ? at("out") : a);
            std::filesystem::remove(at("out"));
            test::Outcome o = eep(args);
            EXPECT_EQ(o.status, 0) << o.err;
            outputs[i] = test::read_bytes(at("out"));
        }
        EXPECT_NE(outputs[0], "");
        EXPECT_EQ(outputs[1], outputs[0]);
        if (c.args[0] != "export-csv") {
            EXPECT_NE(outputs[1].find(SETTINGS_KEPT + "CALL"), std::string::npos) << outputs[1];
        }
    }
    // Sorted without -o, the image would become a channel-table file.
    test::Outcome in_place = eep({"sort", backup});
    EXPECT_EQ(in_place.status, 1);
    EXPECT_EQ(in_place.err, "eep: " + backup +
                                " is a radio image and stays one; -o OUT.EEP writes the result as a channel-table file\n");
    EXPECT_EQ(test::read_bytes(backup).size(), 2048u);

    // Written, the backup leaves a radio as the converted file does: given
    // as the file, with --image, and on standard input.
    const image::Image from_file = written({"write", at("converted.eep")});
    image::Image holds = from_file;
    image::clear_unused_channels(holds);  // blocks of channels not in use are no channels
    image::Decoded radio = image::decode_image(holds);
    file::Loaded file = file::read_eep(read);
    program::Settings settings;
    file::apply_staging(file.staging, settings);
    EXPECT_EQ(radio.document.channels, file.document.channels);
    EXPECT_EQ(radio.document.settings, settings);
    EXPECT_EQ(written({"write", backup}), from_file);
    EXPECT_EQ(written({"write", "--image", backup}), from_file);
    EXPECT_EQ(written({"write", "-"}, backup), from_file);
    EXPECT_EQ(written({"write", "--image", "-"}, backup), from_file);
}

// A block of an image that the decoder refuses is named with the image it
// came from by every command that reads one, and nothing is made from it.
TEST_F(ImageBackup, ARefusedBlockIsNamedWithItsImageAndNothingIsWritten)
{
    image::Image img = image_from(test::image_of(table_text()));
    image::channel_block(img, 100)[1] = 0xB4;  // a shift code the radio lacks
    const std::string bad = at("bad.img");
    test::write_bytes(bad, std::string(img.begin(), img.end()));
    const std::string named = bad + ": Invalid Data; Channel 100 / error No.5\n";
    const std::vector<std::vector<std::string>> commands = {
        {"check", bad},
        {"show", bad},
        {"export-csv", bad, at("out")},
        {"sort", bad, "-o", at("out")},
        {"convert", bad, at("out")},
        {"write", "--image", bad, "--port", at("no-radio")},
        {"write", bad, "--port", at("no-radio")},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        test::Outcome o = eep(args);
        EXPECT_EQ(o.status, 1) << o.err;
        EXPECT_EQ(o.err.rfind(named, 0), 0u) << o.err;
        EXPECT_FALSE(std::filesystem::exists(at("out")));
    }
}

}  // namespace
