// A headless command that fails leaves every output file byte for byte as it
// was, and its message names the file (or the radio) and the reason.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <random>
#include <thread>

#include "cli/cli_fleet.h"
#include "cli/cli_output.h"
#include "clone/sim_radio.h"
#include "file/eep_text.h"
#include "os/atomic_write.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string EEP = std::string(EEP_BINARY_DIR) + "/eep";
const std::string CSV_HEADER = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,TStep\r\n";
const std::string GOOD_ROW = "0,CH000,433.500000,,0.000000,,67.0,67.0,12.50\r\n";
const std::string BAD_ROW = "1,CH001,520.000000,,0.000000,,67.0,67.0,12.50\r\n";

// What the user had before the command ran.
const std::string MINE = test::join(test::example_lines());

// Makes a file read-only for whoever runs the test: its write bits go, and
// for root (whom they do not stop) it is made immutable. False when neither
// holds.
bool make_read_only(const fs::path& p)
{
    ::chmod(p.c_str(), 0444);
    if (::geteuid() != 0) return true;
    int fd = ::open(p.c_str(), O_RDONLY);
    int flags = 0;
    bool ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
              (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (fd >= 0) ::close(fd);
    return ok;
}

void undo_read_only(const fs::path& p)
{
    int fd = ::open(p.c_str(), O_RDONLY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0) ::close(fd);
    ::chmod(p.c_str(), 0644);
}

// While it lives, no file may grow past a few bytes, as on a full disk;
// programs started meanwhile inherit the limit.
struct FullDisk {
    rlimit old{};
    void (*old_handler)(int);
    FullDisk() : old_handler(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 64;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, old_handler);
    }
};

struct CliFailures : ::testing::Test {
    test::TempDir dir;
    std::map<std::string, std::string> env;
    void SetUp() override
    {
        fs::create_directory(dir.path / "state");
        env = {{"XDG_STATE_HOME", (dir.path / "state").string()}, {"EEP_DUMP_DIR", (dir.path / "state").string()},
               {"EEP_HOME", dir.path.string()}};
    }
    std::string at(const std::string& name) const { return (dir.path / name).string(); }

    // The memory of a radio whose channel 0 holds a frequency digit past 9,
    // so that its block is refused on reading; the demo radio's otherwise.
    image::Image refused_channel_memory()
    {
        test::SimRadio demo({"--demo-channels"});
        EXPECT_TRUE(demo.running());
        std::string img = at("demo.img");
        EXPECT_EQ(test::run_program(EEP, {"read", "--port", demo.device, at("demo.eep"), "--image", img}, env).status, 0);
        std::string bytes = test::read_bytes(img);
        image::Image bad{};
        EXPECT_EQ(bytes.size(), image::IMAGE_SIZE);
        std::copy_n(bytes.begin(), std::min(bytes.size(), bad.size()), bad.begin());
        bad[image::CHANNEL_BLOCKS + 2] = 0xFF;
        return bad;
    }
};

TEST_F(CliFailures, AFailedCommandLeavesItsOutputByteIdenticalAndSaysWhy)
{
    image::Image bad = refused_channel_memory();
    test::SimRadio refusing({}, &bad);
    test::SimRadio silent({"--demo-channels", "--silent-at", "1"});
    ASSERT_TRUE(refusing.running() && silent.running());

    test::write_bytes(at("bad.csv"), CSV_HEADER + BAD_ROW + BAD_ROW);
    test::write_bytes(at("header.csv"), CSV_HEADER);
    test::write_bytes(at("good.csv"), CSV_HEADER + GOOD_ROW);
    fs::create_directory(dir.path / "dir.eep");
    fs::create_directory(dir.path / "dir.eep" / (cli::port_file_name(silent.device, {}) + ".EEP"));

    struct Case {
        std::string name;
        std::vector<std::string> args;
        std::string output;                 // the file that must not change ("" for a directory)
        std::vector<std::string> messages;  // each somewhere in the standard error
        std::function<void()> around = {};  // set up just before the run
    } cases[] = {
        {"all rows refused", {"import-csv", at("bad.csv"), at("mine.eep")}, at("mine.eep"),
         {at("bad.csv") + ":2: ", "eep: " + at("bad.csv") + ": it holds no row that could be imported, so " +
                                      at("mine.eep") + " was not written"}},
        {"some rows refused", {"import-csv", at("good.csv"), at("mine.eep")}, at("mine.eep"), {}},
        {"header only", {"import-csv", at("header.csv"), at("mine.eep"), "--skip-bad"}, at("mine.eep"),
         {"eep: " + at("header.csv") + ": it holds no row that could be imported"}},
        {"refused blocks on read", {"read", "--port", refusing.device, at("mine.eep")}, at("mine.eep"),
         {"Invalid Data; Channel 0 / error No.", "eep: " + at("mine.eep") + ": not written, 1 channel or setting block was refused (the image the radio sent is kept in " + at("state") + "/eep/backups/"}},
        {"radio silent", {"read", "--port", silent.device, "--timeout", "1", at("mine.eep")}, at("mine.eep"),
         {"No answer from the radio in 1 second"}},
        {"full disk", {"import-csv", at("good.csv"), at("mine.eep")}, at("mine.eep"),
         {"eep: " + at("mine.eep") + ": File too large"}},
        {"read-only target", {"import-csv", at("good.csv"), at("ro.eep")}, at("ro.eep"),
         {"eep: " + at("ro.eep") + ": ", "; give another name for the output\n"}},
        {"read-only target of a read", {"read", "--port", silent.device, at("ro.eep")}, at("ro.eep"),
         {"eep: " + at("ro.eep") + ": ", "; give another name for the output\n"}},
        {"read-only target of a sort", {"sort", at("ro.eep")}, at("ro.eep"),
         {"eep: " + at("ro.eep") + ": ", "; -o OUT writes the result to another file\n"}},
        {"directory target", {"import-csv", at("good.csv"), at("dir.eep")}, "",
         {"eep: " + at("dir.eep") + ": Is a directory"}},
        // a read into a directory goes to the file named after its port
        {"directory target of a read", {"read", "--port", silent.device, at("dir.eep")}, "",
         {"eep: " + at("dir.eep/" + cli::port_file_name(silent.device, {}) + ".EEP") + ": Is a directory"}},
        // eep read /dev/ttyUSB0, the port EEP.CFG names too: the table's
        // text would go down the cable into the radio.
        {"read onto its own port", {"read", "--port", silent.device, silent.device}, "",
         {"eep: " + silent.device + ": it is the same file as the radio's port " + silent.device}},
        {"read whose image goes to its own port",
         {"read", "--port", silent.device, at("mine.eep"), "--image", silent.device}, at("mine.eep"),
         {"eep: " + silent.device + ": it is the same file as the radio's port " + silent.device}},
        {"export onto its input", {"export-csv", at("mine.eep"), at("mine.eep")}, at("mine.eep"),
         {"eep: " + at("mine.eep") + ": it is the same file as " + at("mine.eep")}},
        {"export onto a link to its input", {"export-csv", at("mine.eep"), at("link.csv")}, at("mine.eep"),
         {"eep: " + at("link.csv") + ": it is the same file as " + at("mine.eep")}},
        {"import onto its input", {"import-csv", at("mine.eep"), at("mine.eep")}, at("mine.eep"),
         {"it is the same file as"}},
        {"full disk on a pack", {"pack", at("mine.eep")}, at("mine.eep"), {"eep: " + at("mine.eep") + ": File too large"}},
        {"pack into a directory", {"pack", "-o", at("dir.eep"), at("mine.eep")}, at("mine.eep"),
         {"eep: " + at("dir.eep") + ": Is a directory"}},
    };
    // A good row and a refused one: nothing is written without --skip-bad.
    test::write_bytes(at("good.csv"), CSV_HEADER + GOOD_ROW + BAD_ROW);
    cases[1].messages = {at("good.csv") + ":3: ", "eep: " + at("good.csv") + ": 1 row was refused, so " +
                                                      at("mine.eep") + " was not written; 1 row could be imported: --skip-bad writes it"};
    fs::create_symlink(at("mine.eep"), at("link.csv"));
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.output.empty()) test::write_bytes(c.output, MINE);
        bool read_only = c.output == at("ro.eep");
        if (read_only && !make_read_only(c.output)) {
            undo_read_only(c.output);
            continue;  // no way to make a file read-only for root here
        }
        std::size_t requests = silent.requests().size();
        test::Outcome o;
        if (c.name.starts_with("full disk")) {
            if (c.args[0] == "import-csv") c.args.push_back("--skip-bad");
            FullDisk full;
            o = test::run_program(EEP, c.args, env);
        } else {
            o = test::run_program(EEP, c.args, env);
        }
        if (read_only) undo_read_only(c.output);
        EXPECT_EQ(o.status, 1) << o.err;
        for (const std::string& m : c.messages) EXPECT_NE(o.err.find(m), std::string::npos) << m << "\n" << o.err;
        if (!c.output.empty()) {
            EXPECT_EQ(test::read_bytes(c.output), MINE);
        }
        if (c.name == "directory target of a read" || c.name.starts_with("read onto") ||
            c.name.starts_with("read whose")) {
            EXPECT_EQ(silent.requests().size(), requests);  // refused before the radio was asked
        }
        // Nothing of ours is left beside the outputs.
        for (const std::string& n : dir.names()) EXPECT_EQ(n.find(".eep-"), std::string::npos) << n;
    }
}

TEST_F(CliFailures, StandardOutputThatCannotBeWrittenIsAFailureThatSaysWhy)
{
    test::write_bytes(at("mine.eep"), MINE);
    const std::string mine = at("mine.eep");
    fs::create_directories(at("state") + "/eep/backups/files");
    test::write_bytes(at("state") + "/eep/backups/files/20250101-120000-MINE.EEP", MINE);  // one to list
    struct Case {
        std::string command;
        int status;
    } cases[] = {
        {"backups", 1},
        {"show " + mine, 1},
        {"show --csv " + mine, 1},
        {"export-csv " + mine + " -", 1},
        {"diff " + mine + " " + mine, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        test::Outcome o = test::run_program("/bin/sh", {"-c", "exec \"$0\" " + c.command + " >/dev/full", EEP}, env);
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_NE(o.err.find("eep: standard output: No space left on device\n"), std::string::npos) << o.err;
    }
    EXPECT_EQ(test::read_bytes(mine), MINE);
}

TEST_F(CliFailures, AnImportKilledAtAnyMomentLeavesTheOldOrTheNewFile)
{
    std::string csv = CSV_HEADER;
    for (int n = 0; n < 244; ++n) csv += std::to_string(n) + ",X,433.500000,,0.000000,,67.0,67.0,12.50\r\n";
    test::write_bytes(at("all.csv"), csv);
    ASSERT_EQ(test::run_program(EEP, {"import-csv", at("all.csv"), at("new.eep")}, env).status, 0);
    const std::string new_file = test::read_bytes(at("new.eep"));
    fs::remove(at("new.eep"));

    std::mt19937 random(14);
    std::uniform_int_distribution<int> delay_us(0, 6000);
    int olds = 0, news = 0;
    for (int run = 0; run < 200; ++run) {
        test::write_bytes(at("mine.eep"), MINE);
        {
            test::Program p(EEP, {"import-csv", at("all.csv"), at("mine.eep")}, env);
            std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
            p.signal(SIGKILL);
            p.finish();
        }
        std::string now = test::read_bytes(at("mine.eep"));
        ASSERT_TRUE(now == MINE || now == new_file) << "run " << run << ": " << now.size() << " bytes";
        (now == MINE ? olds : news) += 1;
    }
    ASSERT_EQ(test::run_program(EEP, {"import-csv", at("all.csv"), at("mine.eep")}, env).status, 0);
    EXPECT_EQ(test::read_bytes(at("mine.eep")), new_file);
    for (const std::string& n : dir.names()) EXPECT_EQ(n.find(".eep-"), std::string::npos) << n;
    // Nor in the folder of the backups, where a kill may have come while the
    // old file was being kept.
    for (const auto& e : fs::directory_iterator(at("state") + "/eep/backups/files"))
        EXPECT_EQ(e.path().filename().string().find(".eep-"), std::string::npos) << e.path();
    std::cout << "killed imports: " << olds << " left the old file, " << news << " the new one\n";
}

TEST_F(CliFailures, ReadWithSkipBadWritesTheBlocksThatWereTaken)
{
    image::Image bad = refused_channel_memory();
    test::SimRadio refusing({}, &bad);
    ASSERT_TRUE(refusing.running());

    test::write_bytes(at("mine.eep"), MINE);
    test::Outcome o = test::run_program(EEP, {"read", "--port", refusing.device, at("mine.eep"), "--skip-bad"}, env);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.err.find("Invalid Data; Channel 0 / error No.1"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("The old " + at("mine.eep") + " is kept in " + at("state") + "/eep/backups/files/"),
              std::string::npos)
        << o.err;
    // The demo's channels but the refused one.
    std::string demo_table = test::read_bytes(at("demo.eep"));
    std::string got = test::read_bytes(at("mine.eep"));
    EXPECT_EQ(got.find("\r\n 000 ch"), std::string::npos);
    EXPECT_NE(demo_table.find("\r\n 000 ch"), std::string::npos);
    EXPECT_EQ(got, demo_table.substr(0, demo_table.find("\r\n 000 ch") + 2) +
                       demo_table.substr(demo_table.find("\r\n 001 ch") + 2));
}

// eep write --diff against a radio whose channel 1 block is refused (shift
// code 3): the radio's side shows channel 1 blank, so the file's channel 1
// differs and is written; never "Nothing to write" with the bad block left.
TEST_F(CliFailures, WriteDiffAgainstARefusedBlockShowsItBlankAndWritesTheFile)
{
    image::Image good = refused_channel_memory();
    good[image::CHANNEL_BLOCKS + 2] = test::read_bytes(at("demo.img"))[image::CHANNEL_BLOCKS + 2];
    image::Image bad = good;
    bad[image::channel_offset(1) + 1] |= 0x30;  // shift code 3
    test::SimRadio refusing({}, &bad);
    ASSERT_TRUE(refusing.running());

    test::Outcome o =
        test::run_program(EEP, {"write", "--diff", "--yes", "--port", refusing.device, at("demo.eep")}, env);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.err.find("Invalid Data; Channel 1 / error No."), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("Nothing to write"), std::string::npos) << o.err;
    EXPECT_NE(o.out.find("1 channel and 0 settings differ\n"), std::string::npos) << o.out;
    // Blank on the radio's side: its line is the number and "-".
    std::size_t radio_line = o.out.find("\n<  001 ch ");
    ASSERT_NE(radio_line, std::string::npos) << o.out;
    EXPECT_EQ(o.out.substr(o.out.find('\n', radio_line + 1) - 2, 2), " -") << o.out;
    // The radio now holds the file's channel 1, as a diff of the two shows.
    refusing.stop();
    image::Image now = refusing.memory();
    EXPECT_TRUE(std::equal(now.begin() + static_cast<std::ptrdiff_t>(image::channel_offset(1)),
                           now.begin() + static_cast<std::ptrdiff_t>(image::channel_offset(2)),
                           good.begin() + static_cast<std::ptrdiff_t>(image::channel_offset(1))));
}

TEST_F(CliFailures, WhenOneOutputCannotKeepItsOldFileNoneIsReplaced)
{
    // eep read OUT.EEP --image OUT.img replacing both: the backup of the
    // second failing (the state directory full after the first) must not
    // leave the first replaced, the command failing.
    const std::string old_image(image::IMAGE_SIZE, '\x5A');
    std::string saved_state = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
    ::setenv("XDG_STATE_HOME", (dir.path / "state").c_str(), 1);
    struct Case {
        const char* name;
        int failing_keep;  // the keep step that fails, counted from 1
    } cases[] = {{"the first", 1}, {"the second", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::write_bytes(at("mine.eep"), MINE);
        test::write_bytes(at("mine.img"), old_image);
        int keeps = 0;
        auto full_state_dir = [&](os::WriteStep step, std::size_t) {
            return step == os::WriteStep::keep && ++keeps == c.failing_keep ? ENOSPC : 0;
        };
        bool written =
            cli::write_outputs({{at("mine.eep"), "new table"}, {at("mine.img"), "new image"}}, full_state_dir);
        EXPECT_FALSE(written);
        EXPECT_EQ(test::read_bytes(at("mine.eep")), MINE);
        EXPECT_EQ(test::read_bytes(at("mine.img")), old_image);
        for (const std::string& n : dir.names()) EXPECT_EQ(n.find(".eep-"), std::string::npos) << n;
    }
    // Without a failure both are replaced.
    EXPECT_TRUE(cli::write_outputs({{at("mine.eep"), "new table"}, {at("mine.img"), "new image"}}));
    EXPECT_EQ(test::read_bytes(at("mine.eep")), "new table");
    EXPECT_EQ(test::read_bytes(at("mine.img")), "new image");
    ::setenv("XDG_STATE_HOME", saved_state.c_str(), 1);
}

}  // namespace
