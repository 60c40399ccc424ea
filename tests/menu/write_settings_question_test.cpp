// The Radio menu's Write of a table whose settings are only the defaults (a
// CSV list's, a new table's) asks once, before the cloning question,
// whether the radio keeps its own settings: Yes sends the channels only, No
// the whole table. A table with settings of its own is written as always.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "channel/document.h"
#include "clone/clone_fixture.h"
#include "clone/fake_radio.h"
#include "clone/sim_radio.h"
#include "image/backup.h"
#include "image/decode.h"
#include "image/layout.h"
#include "image/write_plan.h"
#include "menu/main_loop_fixture.h"
#include "ui/message_line.h"

namespace {

// The question as the panel wraps it: its first line.
constexpr const char* QUESTION = "The table has only the default settings.  Keep the radio's own";
constexpr const char* CLONING = "Set radio to cloning mode(U/D+PTT+PWR) and connect to PC thru";

struct WriteQuestion : test::MainLoopTest {
    test::FakeRadio radio;

    void SetUp() override
    {
        MainLoopTest::SetUp();
        session.line.port = &radio.port;
    }
    // A radio whose settings are its own: the LCD shows channels, the beep off.
    static image::Image own_radio()
    {
        channel::Document d;
        d.settings.lcd_display = 2;
        d.settings.beep = 2;
        image::Image m = image::build_write_image(d);
        m[image::CHECK_CODE_OFFSET] = image::CHECK_CODE;
        return m;
    }
    static bool on_screen(std::string_view text)
    {
        for (int r = 0; r < ui::ROWS; ++r)
            if (ui::row_text(r).find(text) != std::string::npos) return true;
        return false;
    }
    // The image backups of writes kept so far.
    std::vector<std::string> write_backups() const
    {
        std::vector<std::string> found;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path))
            if (e.path().filename().string().find("-write") != std::string::npos) found.push_back(e.path());
        return found;
    }
    program::Settings radio_settings() const { return image::decode_image(radio.memory).document.settings; }
};

TEST_F(WriteQuestion, ATableOfTheDefaultsAsksWhetherTheRadioKeepsItsOwnSettings)
{
    struct Case {
        const char* name;
        channel::SettingsFrom from;
        const char* answers;  // to the keep question (none when it is not asked), then to the cloning one
        bool asked;
        bool kept;            // the radio's settings after the write
        const char* message;
    };
    const Case cases[] = {
        {"CSV-made table, Yes", channel::SettingsFrom::DEFAULTS, "yy", true, true,
         "Wrote 1 channel to the radio on /dev/fake-radio; its settings kept"},
        {"CSV-made table, No", channel::SettingsFrom::DEFAULTS, "ny", true, false,
         "Wrote 1 channel to the radio on /dev/fake-radio"},
        {"CSV-made table, Yes then no to the cloning question", channel::SettingsFrom::DEFAULTS, "yn", true, true, ""},
        {"a file's settings", channel::SettingsFrom::FILE, "y", false, false,
         "Wrote 1 channel to the radio on /dev/fake-radio"},
        {"the user's settings", channel::SettingsFrom::USER, "y", false, false,
         "Wrote 1 channel to the radio on /dev/fake-radio"},
        {"a radio's settings", channel::SettingsFrom::RADIO, "y", false, false,
         "Wrote 1 channel to the radio on /dev/fake-radio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        radio.memory = own_radio();
        session.doc.channels[3] = some_channel(3);
        session.doc.settings_from = c.from;
        rec.push(ui::alt_key('r')).type("w");
        // The cloning question comes only after the keep question.
        if (c.asked) rec.then([&] {
            EXPECT_TRUE(on_screen(QUESTION));
            EXPECT_FALSE(rec.saw(CLONING));
        });
        rec.type(c.answers);
        rec.then_when(transfer_over, [&] {
            EXPECT_EQ(rec.count_saw(QUESTION), c.asked ? 1 : 0);
            EXPECT_EQ(ui::shown_message(), c.message);
            program::Settings after = radio_settings();
            bool written = c.message[0] != '\0';
            bool own = after.lcd_display == 2 && after.beep == 2;
            EXPECT_EQ(own, c.kept || !written);
            if (written) {
                image::PageList p;
                std::copy_n(radio.memory.begin() + image::LOCK_AREA_OFFSET, image::LOCK_AREA_SIZE,
                            p.lock_area.begin());
                EXPECT_TRUE(p.lock_bit(3)) << "the channels go in either way";
            }
        });
        run();
    }
}

TEST_F(WriteQuestion, YesKeepsTheRadiosOwnSettingsInTheWritesBackup)
{
    // eep-sim holds settings of its own in both settings pages and a
    // channel the table does not have.
    channel::Document own;
    own.settings.lcd_display = 2;
    own.settings.beep = 2;
    own.settings.hetero = own.settings.hetero == 1 ? 2 : 1;
    own.channels[5] = some_channel(5);
    image::Image memory = image::build_write_image(own);
    memory[image::CHECK_CODE_OFFSET] = image::CHECK_CODE;
    struct Case {
        const char* name;
        std::vector<std::string> fault;
        bool written;
    };
    const Case cases[] = {
        {"the settings read and the channels written", {}, true},
        // A settings read that fails writes nothing.
        {"the line hangs up in the settings read", {"--hangup-at", "2"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        test::SimRadio sim(c.fault, &memory);
        ASSERT_TRUE(sim.running());
        session.line.port = nullptr;
        connect(sim.device, dir.path.string());
        session.doc.channels[3] = some_channel(3);
        session.doc.settings_from = channel::SettingsFrom::DEFAULTS;
        const image::Image table = image::build_write_image(session.doc);
        const std::vector<std::string> before = write_backups();  // an earlier case's
        rec.push(ui::alt_key('r')).type("w").type("yy");
        if (!c.written) answer_panel();
        rec.then_when([&] { return !c.written || !ui::shown_message().empty(); }, [&] {
            EXPECT_EQ(rec.count_saw(CLONING), 1) << "one cloning-mode question";
            std::vector<std::string> requests = sim.settled_requests(2);
            ASSERT_GE(requests.size(), 2u);
            EXPECT_EQ(requests[0], "R 008") << "the settings are read first";
            EXPECT_EQ(requests[1], "R 030");
            std::vector<std::string> backups;
            for (const std::string& b : write_backups())
                if (std::find(before.begin(), before.end(), b) == before.end()) backups.push_back(b);
            if (!c.written) {
                for (const std::string& r : requests) EXPECT_NE(r[0], 'W') << r;
                EXPECT_TRUE(backups.empty());
                EXPECT_EQ(ui::shown_message(), "");
                return;
            }
            EXPECT_EQ(ui::shown_message(), "Wrote 1 channel to the radio on " + sim.device + "; its settings kept");
            EXPECT_TRUE(std::any_of(rec.progress.begin(), rec.progress.end(), [](const test::ProgressState& p) {
                return p.page.find("Reading Page") != std::string::npos;
            })) << "a short READ dialog";
            ASSERT_EQ(backups.size(), 1u);
            image::Image backup{};
            std::string reason;
            ASSERT_TRUE(image::read_image_file(backups[0], backup, reason)) << reason;
            for (std::uint16_t p : image::SETTINGS_PAGES)
                EXPECT_EQ(std::memcmp(&backup[p], &memory[p], image::PAGE_SIZE), 0) << p;
            for (std::uint16_t p : image::write_pages(table, true))
                EXPECT_EQ(std::memcmp(&backup[p], &table[p], image::PAGE_SIZE), 0) << p;
        });
        run();
        sim.stop();
        if (!c.written) {
            EXPECT_EQ(sim.memory(), memory);
        }
    }
}

}  // namespace
