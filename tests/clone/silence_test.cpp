// The transfer dialogs while the radio is silent, on a clock the test
// turns: advice after five seconds without a byte, gone when bytes come
// again; and a percentage that does not go back when the page list grows.
#include <gtest/gtest.h>

#include <algorithm>

#include "clone/clock.h"
#include "clone/clone_fixture.h"
#include "clone/fake_radio.h"
#include "dialogs/radio_transfers.h"
#include "support/temp_dir.h"
#include "ui/colors.h"

namespace {

constexpr const char* ADVICE = "No answer from the radio on";

bool advice_shown()
{
    for (int r = 13; r < 18; ++r)
        if (ui::row_text(r, 20, 38).find(ADVICE) != std::string::npos) return true;
    return false;
}

struct SilenceTest : test::CloneTest {
    test::TempDir dir;
    test::FakeRadio radio;
    long clock_ms = 100000;

    void SetUp() override
    {
        CloneTest::SetUp();
        connect("/dev/ttyUSB0", dir.path.string());
        session.line.port = &radio.port;
        radio.memory = memory_with({});
        session.line.clock = [this] { return clock_ms; };
    }
    // Ready after the transfer has polled the keyboard n times more.
    static std::function<bool()> after_polls(int n)
    {
        return [n]() mutable { return --n < 0; };
    }
};

TEST_F(SilenceTest, AdviceComesAfterFiveSilentSecondsAndGoesWhenBytesCome)
{
    radio.answers = 2;
    ui::Screen under = ui::screen;
    ui::Screen dialog;
    bool gone = false;
    rec.push(ui::key::ENTER);
    rec.then_when([this] { return radio.requests == 3; }, [this, &dialog] {
        dialog = ui::screen;
        clock_ms += cloning::NO_ANSWER_MS - 1;
    });
    rec.then_when(after_polls(3), [this] {
        EXPECT_FALSE(advice_shown()) << "too early";
        clock_ms += 1;
    });
    rec.then_when(advice_shown, [this, &dialog] {
        // The dialog grows down by the advice; what it showed stays.
        for (int r = 8; r <= 12; ++r) EXPECT_EQ(row(r, 20, 38), ui::screen_row(dialog, r, 20, 38)) << r;
        EXPECT_EQ(row(9, 23, 30), "     Reading Page 002 ...     ");
        EXPECT_EQ(row(13, 20, 38), "\xB3" + std::string(36, ' ') + "\xBA");
        EXPECT_EQ(row(14, 22, 34), "No answer from the radio on       ");
        EXPECT_EQ(row(15, 22, 34), "/dev/ttyUSB0. Check the cable and ");
        EXPECT_EQ(row(16, 22, 34), "the cloning mode; any key stops.  ");
        EXPECT_EQ(row(17, 20, 38), "\xD4" + std::string(36, '\xCD') + "\xBC");
        EXPECT_EQ(attr(14, 22), ui::role(ui::MENU_TEXT));
        EXPECT_EQ(attr(17, 20), ui::role(ui::MENU_BORDER));
        EXPECT_EQ(attr(15, 58), ui::role(ui::SHADOW));
        EXPECT_EQ(attr(18, 30), ui::role(ui::SHADOW));
        // The transfer waits on: a late answer brings bytes again.
        clock_ms += 60000;
        radio.answers = 1 << 30;
        radio.answer_late();
    });
    rec.then_when([] { return !advice_shown(); }, [&dialog, &gone] {
        for (int r = 13; r <= 19; ++r) EXPECT_EQ(row(r), ui::screen_row(dialog, r)) << r;
        gone = true;
    });
    dialogs::TransferResult r = read_all();
    EXPECT_TRUE(gone);
    EXPECT_EQ(r.end, dialogs::TransferResult::DONE);
    EXPECT_EQ(radio.requests, 7);
    for (int r = 8; r <= 19; ++r) EXPECT_EQ(row(r, 20, 40), ui::screen_row(under, r, 20, 40)) << r;  // the dialog is gone
}

TEST_F(SilenceTest, AWriteToASilentRadioGivesTheAdviceAndAKeyStopsIt)
{
    radio.answers = 0;
    ui::Screen under = ui::screen;
    rec.push(ui::key::ENTER);
    rec.then_when([this] { return radio.requests == 1; }, [this] { clock_ms += cloning::NO_ANSWER_MS; });
    rec.push_when(advice_shown, ui::key::ESC);
    dialogs::TransferResult r = write_all();
    EXPECT_EQ(r.end, dialogs::TransferResult::CUT_SHORT);
    EXPECT_EQ(r.sent, 1);
    EXPECT_TRUE(ui::screen == under);
}

TEST_F(SilenceTest, AClickOrTheWheelStopsNoTransfer)
{
    // A click that brings the terminal's window to the front, or the wheel
    // turned over it, must not leave the radio half written: only a key
    // stops the write.
    radio.answers = 2;
    rec.push(ui::key::ENTER);
    rec.then_when([this] { return radio.requests == 3; }, [] {});
    rec.click(10, 30).wheel(10, 30, 2).click(20, 70);
    rec.then([this] {
        radio.answers = 1 << 30;
        radio.answer_late();
    });
    dialogs::TransferResult r = write_all();
    EXPECT_EQ(r.end, dialogs::TransferResult::DONE);
    EXPECT_EQ(radio.requests, 6);
    EXPECT_TRUE(rec.script_empty());
}

TEST_F(SilenceTest, ThePercentageDoesNotGoBackWhenThePageListGrows)
{
    // The radio answers the request for page 40 with page 48 and the one
    // for 48 with 40: the list of pages grows from 7 to 10 at the seventh
    // reply, when 71% is already shown.
    radio.memory = memory_with({1, 2, 3});
    radio.instead = {{6, 48}, {7, 40}};
    rec.push(ui::key::ENTER);
    dialogs::ReadResult r = read_all();
    ASSERT_EQ(r.end, dialogs::TransferResult::DONE);
    ASSERT_TRUE(r.radio);
    EXPECT_EQ(rec.percents(), (std::vector<std::string>{"  0%", " 71%", " 80%", " 89%"}));
    for (std::size_t i = 1; i < rec.progress.size(); ++i)
        EXPECT_GE(rec.progress[i].cells, rec.progress[i - 1].cells) << i;
    EXPECT_EQ(channel::channels_in_use(r.radio->document.channels), 3);
}

}  // namespace
