// The backup a write keeps before it changes the radio, kept at once or by a
// writer off the transfer's thread (a fleet's): no page goes to the radio
// before the backup is whole on the disk, and what the front end is told is
// the same either way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "channel/document.h"
#include "channel/record.h"
#include "clone/transfer.h"
#include "image/backup.h"
#include "program/backup_writer.h"
#include "serial/fake_port.h"
#include "support/system.h"
#include "support/temp_dir.h"

namespace {

// A front end that keeps what it is told of the backup.
struct Told : cloning::Frontend {
    std::vector<std::string> backups;  // the paths told, "" for none
    std::vector<std::string> reasons;
    std::vector<std::string> messages;
    bool confirm() override { return true; }
    void begin(const char*) override {}
    void end() override {}
    void read_page(int, int) override {}
    void write_page(int, int) override {}
    void backup_kept(const std::string& path, const std::string& reason) override
    {
        backups.push_back(path);
        reasons.push_back(reason);
    }
    void message(const std::string& text) override { messages.push_back(text); }
    os::Waitable stop_waitable() const override { return os::NO_WAITABLE; }
    bool stop(bool) override { return false; }
    bool read_done(const image::Image&, const image::PageList&) override { return true; }
};

struct Case {
    const char* name;
    bool writer;         // the backup kept off the transfer's thread
    bool folder_usable;  // the state directory can hold the backups' folder
};

struct WriteBackupTest : ::testing::TestWithParam<Case> {
    test::TempDir dir;
    std::string saved;
    void SetUp() override
    {
        if (const char* s = std::getenv(test::STATE_HOME)) saved = s;
        std::string state = (dir.path / "state").string();
        if (!GetParam().folder_usable) test::write_bytes(state, "");  // a file: no folder in it
        ::setenv(test::STATE_HOME, state.c_str(), 1);
    }
    void TearDown() override { ::setenv(test::STATE_HOME, saved.c_str(), 1); }
};

TEST_P(WriteBackupTest, NoPageGoesBeforeTheBackupIsWholeOnTheDisk)
{
    channel::Document doc;
    for (int n : {1, 2, 40}) {
        channel::Fields f;
        f.freq = "44" + std::to_string(n % 10) + ".1250";
        doc.channels[static_cast<std::size_t>(n)] = channel::merge_channel(n, f);
    }
    Told fe;
    serial::FakePort port;
    // At each request the radio answers "OK"; at the first, the backup is
    // looked for: told, and on the disk with the whole image.
    int requests = 0;
    std::optional<bool> backup_before_first;
    std::optional<cloning::Transfer> t;
    port.on_send = [&](serial::FakePort& p, std::string_view chunk) {
        for (char ch : chunk) {
            if (ch != '\r') continue;
            if (requests++ == 0) {
                bool told = fe.backups.size() == 1;
                bool whole = false;
                if (told && !fe.backups[0].empty()) {
                    image::Image on_disk{};
                    std::string reason;
                    whole = image::read_image_file(fe.backups[0], on_disk, reason) && on_disk == t->image_sent();
                }
                backup_before_first = told && (whole || !GetParam().folder_usable);
            }
            p.arrive("\r\nOK\r\n");
        }
    };
    std::optional<program::BackupWriter> writer;
    if (GetParam().writer) writer.emplace(program::BACKUPS_KEPT, 2);
    t.emplace(fe, "fake", &port);
    t->set_backup_label("radio7");
    t->set_write_dumps(false);
    if (writer) t->set_backup_writer(&*writer);
    ASSERT_TRUE(t->start_write(doc));
    EXPECT_TRUE(t->run());
    EXPECT_EQ(requests, t->pages().write_last);
    ASSERT_TRUE(backup_before_first.has_value()) << "no request was sent";
    EXPECT_TRUE(*backup_before_first) << "a page went to the radio before its backup was on the disk";
    ASSERT_EQ(fe.backups.size(), 1u) << "the backup is told once";
    EXPECT_EQ(t->backup(), fe.backups[0]);
    if (GetParam().folder_usable) {
        EXPECT_NE(fe.backups[0].find("-radio7-write.img"), std::string::npos) << fe.backups[0];
        EXPECT_EQ(fe.reasons[0], "");
    } else {
        // The write goes on without one, as it says.
        EXPECT_EQ(fe.backups[0], "");
        EXPECT_NE(fe.reasons[0].find((dir.path / "state").string()), std::string::npos) << fe.reasons[0];
    }
}

INSTANTIATE_TEST_SUITE_P(BothWays, WriteBackupTest,
                         ::testing::Values(Case{"AtOnce", false, true}, Case{"ByAWriter", true, true},
                                           Case{"AtOnceWithoutAFolder", false, false},
                                           Case{"ByAWriterWithoutAFolder", true, false}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
