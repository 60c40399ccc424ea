// Saves killed at any moment: the file is always the old one or the new one,
// whole, and one more save leaves no temporary file of ours beside it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "channel/record.h"
#include "dialogs/file_commands.h"
#include "file/eep_file.h"
#include "file/eep_text.h"
#include "program/backups.h"
#include "program/state.h"
#include "support/fixture.h"
#include "support/temp_dir.h"
#include "text/format.h"
#include "ui/panels.h"

namespace {

struct SaveKill : test::ScreenTest {
    test::TempDir dir;
};

TEST_F(SaveKill, TheFullScreensSaveKilledAtAnyMomentLeavesTheOldOrTheNewFile)
{
    const std::string old_file = test::join(test::example_lines());
    test::write_bytes("TABLE.EEP", old_file);
    session.doc.filename = "TABLE.EEP";
    for (int n = 0; n < channel::CHANNELS; ++n)
        session.doc.channels[static_cast<std::size_t>(n)] = test::rec_with(1, text::format("%03d", n));
    const std::string new_file = file::eep_text(session.doc.channels, session.doc.settings);

    std::mt19937 random(14);
    std::uniform_int_distribution<int> delay_us(0, 3000);
    int olds = 0, news = 0;
    for (int run = 0; run < 200; ++run) {
        std::fflush(nullptr);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dialogs::save_it(session.doc);
            ::pause();  // the kill comes here at the latest
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);
        std::string now = test::read_bytes("TABLE.EEP");
        ASSERT_TRUE(now == old_file || now == new_file) << "run " << run << ": " << now.size() << " bytes";
        (now == old_file ? olds : news) += 1;
        test::write_bytes("TABLE.EEP", old_file);
    }
    // One more save that is not killed removes what the killed ones left.
    EXPECT_TRUE(dialogs::save_it(session.doc).ok());
    EXPECT_EQ(dir.names(), std::vector<std::string>{"TABLE.EEP"});
    EXPECT_EQ(test::read_bytes("TABLE.EEP"), new_file);
    // Nor in the folder of the backups, where a kill may have come while the
    // old file was being kept.
    for (const auto& e : std::filesystem::directory_iterator(program::backup_folder(program::BackupFolder::FILES).value()))
        EXPECT_EQ(e.path().filename().string().find(".eep-"), std::string::npos) << e.path();
    std::cout << "killed saves: " << olds << " left the old file, " << news << " the new one\n";
}

}  // namespace
