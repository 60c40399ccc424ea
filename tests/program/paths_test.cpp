// Where the program finds EEP.CFG and its help files, and which device each
// COM port is.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "program/config.h"
#include "program/paths.h"
#include "program/state.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Sets environment variables for the life of the object and puts back what
// they were.
struct Env {
    // The value each name had before this object first touched it; nullopt means it was not set at
    // all, which is not the same as set to "".
    std::map<std::string, std::optional<std::string>> saved;
    // nullopt removes the variable, while "" sets it to an empty value; the tests need both, as
    // the program treats an empty variable as none.
    void set(const std::string& name, const std::optional<std::string>& value)
    {
        // Only the first call for a name saves it. A loop sets EEP_HOME once per row, and saving
        // again would put back a test's own value at the end.
        if (!saved.count(name)) {
            const char* v = std::getenv(name.c_str());
            // Copied into a string at once, since the pointer from getenv may not outlive the
            // setenv below.
            saved[name] = v ? std::optional<std::string>(v) : std::nullopt;
        }
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
    ~Env()
    {
        for (const auto& [name, value] : saved) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
};

// Builds a small install tree in a temporary directory and makes usr/bin the program's directory,
// so that usr/share/eep is reached from it as in a real install. program_dir is a global shared by
// all tests, hence the saving and putting back.
struct Paths : ::testing::Test {
    test::TempDir dir;
    std::int16_t com_port = 1;
    program::ComDevices devices;
    Env env;
    // Taken when the fixture is constructed, before SetUp overwrites the global.
    std::string saved_dir = program::program_dir;
    void SetUp() override
    {
        fs::create_directories(dir.path / "usr/bin");
        // With the slash at the end, because the expected directories below end in one too and
        // file names are put straight after it.
        program::program_dir = (dir.path / "usr/bin").string() + "/";
    }
    void TearDown() override
    {
        program::program_dir = saved_dir;
    }
    // Only makes the absolute path; nothing needs to exist there, and most rows name directories
    // that are never made.
    std::string at(const std::string& rel) const { return (dir.path / rel).string(); }
};

// The first that applies wins: a non-empty EEP_HOME, an EEP.CFG beside the program, an absolute
// XDG_CONFIG_HOME with eep/ under it, HOME with .config/eep/, and the program's own directory when
// none is set.
TEST_F(Paths, EepCfgIsInEepHomeBesideTheProgramOrTheConfigHome)
{
    struct Case {
        const char* what;
        std::optional<std::string> eep_home, xdg, home;
        bool beside;  // an EEP.CFG beside the program
        std::string expected;
    } cases[] = {
        {"EEP_HOME first", at("h"), at("x"), at("home"), true, at("h") + "/"},
        {"a portable copy", std::nullopt, at("x"), at("home"), true, at("usr/bin") + "/"},
        {"an empty EEP_HOME is none", "", at("x"), at("home"), false, at("x") + "/eep/"},
        {"XDG_CONFIG_HOME", std::nullopt, at("x"), at("home"), false, at("x") + "/eep/"},
        {"a relative XDG_CONFIG_HOME is ignored", std::nullopt, "rel", at("home"), false, at("home") + "/.config/eep/"},
        {"the default", std::nullopt, std::nullopt, at("home"), false, at("home") + "/.config/eep/"},
        {"no home at all", std::nullopt, std::nullopt, std::nullopt, false, at("usr/bin") + "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three are set or removed in every row, so neither the shell's values nor those of
        // the row before can decide the result.
        env.set("EEP_HOME", c.eep_home);
        env.set("XDG_CONFIG_HOME", c.xdg);
        env.set("HOME", c.home);
        // The portable row leaves its EEP.CFG behind, and the rows after it would then find the
        // program's directory.
        fs::remove(at("usr/bin/EEP.CFG"));
        if (c.beside) test::write_bytes(at("usr/bin/EEP.CFG"), "Default Com Port : COM1\r\n");
        EXPECT_EQ(program::config_dir(), c.expected);
    }
}

TEST_F(Paths, TheConfigHomeIsMadeOnTheFirstWriteAndNoOtherDirectory)
{
    env.set("EEP_HOME", std::nullopt);
    env.set("XDG_CONFIG_HOME", at("config"));
    com_port = 2;
    program::read_config(com_port, devices);  // nothing there yet: nothing is made
    EXPECT_FALSE(fs::exists(at("config")));
    ASSERT_TRUE(program::save_config(com_port, devices).ok());
    EXPECT_EQ(test::read_bytes(at("config/eep/EEP.CFG")), "Default Com Port : COM2\r\n");
    struct stat st;
    ASSERT_EQ(::stat(at("config/eep").c_str(), &st), 0);
    // st_mode also holds the file type; the mask leaves the permission bits, which must give
    // access to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    env.set("EEP_HOME", at("absent"));
    EXPECT_FALSE(program::save_config(com_port, devices).ok());
    EXPECT_FALSE(fs::exists(at("absent"))) << "EEP_HOME is never made";
}

// looked tells the user where the search went. It names both directories when neither has the
// file, in which case the path beside the program is returned, and it is emptied when the file is
// found.
TEST_F(Paths, HelpFilesBesideTheProgramThenInShare)
{
    std::string looked;
    EXPECT_EQ(program::find_help_file("TALVIR.R70", looked), at("usr/bin/TALVIR.R70"));
    EXPECT_EQ(looked, at("usr/bin") + "/ and " + at("usr/share/eep") + "/");

    fs::create_directories(at("usr/share/eep"));
    test::write_bytes(at("usr/share/eep/TALVIR.R70"), "x");
    EXPECT_EQ(program::find_help_file("TALVIR.R70", looked), at("usr/share/eep/TALVIR.R70"));
    // looked still held both directories from the first call, so this shows that a find clears it.
    EXPECT_EQ(looked, "");

    // Now both places have the file, and the one beside the program must win.
    test::write_bytes(at("usr/bin/TALVIR.R70"), "x");  // the build tree and a portable copy
    EXPECT_EQ(program::find_help_file("TALVIR.R70", looked), at("usr/bin/TALVIR.R70"));
    EXPECT_EQ(looked, "");
}

TEST_F(Paths, ComDeviceFromOptionEnvironmentEepCfgOrDefault)
{
    struct Case {
        const char* what;
        std::string option;
        std::optional<std::string> env;
        std::string remembered;
        std::string expected;
        program::DeviceSource source;
    } cases[] = {
        {"the option wins", "/dev/opt", "/dev/env", "/dev/cfg", "/dev/opt", program::DeviceSource::OPTION},
        {"then the environment", "", "/dev/env", "/dev/cfg", "/dev/env", program::DeviceSource::ENVIRONMENT},
        {"an empty variable is none", "", "", "/dev/cfg", "/dev/cfg", program::DeviceSource::CONFIG},
        {"then EEP.CFG", "", std::nullopt, "/dev/cfg", "/dev/cfg", program::DeviceSource::CONFIG},
        {"else the default", "", std::nullopt, "", "", program::DeviceSource::DEFAULT},
    };
    for (const Case& c : cases)
        for (int port : {1, 2}) {
            SCOPED_TRACE(std::string(c.what) + " for COM" + std::to_string(port));
            devices = {};
            // Both variables are removed first, since the turn before may have set the other
            // port's one, or the shell either.
            env.set("EEP_COM1", std::nullopt);
            env.set("EEP_COM2", std::nullopt);
            // Called in every row: an empty option has to count as no option given and let the
            // next source through.
            program::set_com_device(devices, port, c.option);
            env.set(port == 1 ? "EEP_COM1" : "EEP_COM2", c.env);
            program::remember_device(devices, port, c.remembered);
            program::ComDevice d = program::com_device_of(devices, port);
            // An empty expected path stands for the port's own default, which a table shared by
            // both ports cannot spell out.
            std::string expected = c.expected.empty() ? (port == 1 ? "/dev/ttyS0" : "/dev/ttyS1") : c.expected;
            EXPECT_EQ(d.path, expected);
            EXPECT_EQ(d.source, c.source);
            EXPECT_EQ(program::com_device(devices, port), expected);
            // the other port keeps its own
            EXPECT_EQ(program::com_device(devices, 3 - port), port == 1 ? "/dev/ttyS1" : "/dev/ttyS0");
        }
    EXPECT_EQ(program::source_name(2, program::DeviceSource::OPTION), "--com2");
    EXPECT_EQ(program::source_name(1, program::DeviceSource::ENVIRONMENT), "EEP_COM1");
}

}  // namespace
