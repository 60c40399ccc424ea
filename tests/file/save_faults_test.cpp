// Saves that meet a fault: a step that fails, a file that may grow no
// further, a process killed half-way. The previous file stays byte for byte,
// a reported failure leaves no temporary file, and the table still counts
// as unsaved under its old title.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "channel/record.h"
#include "dialogs/file_commands.h"
#include "file/eep_file.h"
#include "file/eep_text.h"
#include "os/atomic_write.h"
#include "program/state.h"
#include "support/fixture.h"
#include "support/temp_dir.h"

namespace {

using namespace test;
using os::WriteStep;

constexpr const char* OLD_NAME = "TABLE.EEP";

struct SaveFaults : ScreenTest {
    TempDir dir;
    std::string old_file;

    void SetUp() override
    {
        ScreenTest::SetUp();
        old_file = join(example_lines());
        write_bytes(OLD_NAME, old_file);
        session.doc.filename = OLD_NAME;
        dialogs::update_title(session.doc.filename);
        // Every channel filled, so that the file takes several blocks.
        for (int n = 0; n < channel::CHANNELS; ++n) {
            char number[4];
            std::snprintf(number, sizeof number, "%03d", n);
            session.doc.channels[static_cast<std::size_t>(n)] = rec_with(1, number);
        }
        session.doc.is_saved = 0;
    }
    std::string new_file() { return file::eep_text(session.doc.channels, session.doc.settings); }

    // The old file is there as it was, alone, and the table is still unsaved
    // under its old name.
    void expect_untouched(const std::string& title_row)
    {
        EXPECT_EQ(read_bytes(OLD_NAME), old_file);
        EXPECT_EQ(dir.names(), std::vector<std::string>{OLD_NAME});
        EXPECT_EQ(session.doc.is_saved, 0);
        EXPECT_EQ(session.doc.filename, OLD_NAME);
        EXPECT_EQ(row(1), title_row);
    }
};

TEST_F(SaveFaults, AFailureAtEveryStepAndEveryBlockIsReportedAndChangesNothing)
{
    const std::size_t size = new_file().size();
    ASSERT_GT(size, 3 * os::WRITE_BLOCK);  // the table needs several writes
    struct Case {
        WriteStep step;
        std::size_t written;  // for the write step: the block that fails
        const char* message;
    };
    std::vector<Case> cases = {{WriteStep::create, 0, "Cannot Open File For Output"}};
    for (std::size_t at = 0; at < size; at += os::WRITE_BLOCK)
        cases.push_back({WriteStep::write, at, "Cannot Write File"});
    for (WriteStep s : {WriteStep::flush, WriteStep::close, WriteStep::keep, WriteStep::rename})
        cases.push_back({s, size, "Cannot Write File"});

    const std::string title_row = row(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << static_cast<int>(c.step) << " at " << c.written);
        bool reached = false;
        auto full_disk = [&](WriteStep s, std::size_t written) {
            if (s != c.step || written != c.written) return 0;
            reached = true;
            return ENOSPC;
        };
        term.push(ui::key::ESC);
        base::Status saved = dialogs::save_it(session.doc, full_disk);
        ASSERT_FALSE(saved.ok());
        // The caller gets what the panel said: the message, the name and the reason.
        EXPECT_EQ(saved.error().text, std::string(c.message) + "\n" + OLD_NAME + ": No space left on device");
        EXPECT_TRUE(reached);
        EXPECT_TRUE(term.saw(c.message));
        EXPECT_TRUE(term.saw(std::string(OLD_NAME) + ": No space left on device"));  // the name and the reason below
        EXPECT_TRUE(term.script_empty());
        expect_untouched(title_row);
    }
    EXPECT_TRUE(dialogs::save_it(session.doc).ok());
    EXPECT_EQ(read_bytes(OLD_NAME), new_file());
    EXPECT_EQ(dir.names(), std::vector<std::string>{OLD_NAME});
}

// The kernel refuses to let the file grow past a limit, as a full disk
// would: the first block goes, the second only in part, then the write
// fails for real.
TEST_F(SaveFaults, AFileThatCannotGrowIsReportedAndChangesNothing)
{
    const std::string title_row = row(1);
    rlimit old_limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_limit;
    small.rlim_cur = os::WRITE_BLOCK + os::WRITE_BLOCK / 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    term.push(ui::key::ESC);
    bool saved = dialogs::save_it(session.doc).ok();
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_EQ(saved, 0);
    EXPECT_TRUE(term.saw("Cannot Write File"));
    EXPECT_TRUE(term.saw(std::string(OLD_NAME) + ": File too large"));
    expect_untouched(title_row);
}

// A save killed at each point from creating its temporary file to renaming
// it: the old file is whole and the temporary file has not replaced it; the
// next save of the name removes the temporary file.
TEST_F(SaveFaults, ASaveKilledBeforeItsRenameLeavesThePreviousFile)
{
    const std::string content = new_file();
    struct Case {
        WriteStep step;
        std::size_t written;
    };
    const Case cases[] = {{WriteStep::write, 0},
                          {WriteStep::write, os::WRITE_BLOCK},
                          {WriteStep::flush, content.size()},
                          {WriteStep::close, content.size()},
                          {WriteStep::rename, content.size()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << static_cast<int>(c.step) << " at " << c.written);
        std::fflush(nullptr);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto killed = [&](WriteStep s, std::size_t written) {
                if (s == c.step && written == c.written) ::raise(SIGKILL);
                return 0;
            };
            os::write_file(OLD_NAME, content, {.special = os::Special::through, .before_replace = {}, .fault = killed});
            ::_exit(0);  // not reached when the hook fired
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGKILL);

        EXPECT_EQ(read_bytes(OLD_NAME), old_file);
        std::vector<std::string> names = dir.names();
        ASSERT_EQ(names.size(), 2u);  // the old file and the killed save's temporary file
        EXPECT_EQ(names[1], OLD_NAME);
        EXPECT_EQ(names[0].rfind(".TABLE.EEP.", 0), 0u) << names[0];
        std::string written = read_bytes(dir.path / names[0]);
        EXPECT_EQ(written, content.substr(0, written.size()));
        if (c.step == WriteStep::rename) {
            EXPECT_EQ(written, content);
        }
        EXPECT_FALSE(os::write_file(OLD_NAME, old_file));
        EXPECT_EQ(dir.names(), std::vector<std::string>{OLD_NAME});
    }
}

}  // namespace
