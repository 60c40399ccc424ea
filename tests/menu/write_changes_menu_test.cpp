// Radio > Write changes... through the main loop against the simulated
// radio: the question, the read, the list of differences with "Write N
// changed pages?", the write of only those pages, their read back, and the
// message line, checked against the radio's request log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clone/clone_fixture.h"
#include "clone/sim_radio.h"
#include "image/layout.h"
#include "menu/main_loop_fixture.h"
#include "text/format.h"
#include "text/shown_name.h"
#include "ui/colors.h"
#include "ui/help.h"
#include "ui/message_line.h"

namespace {

namespace key = ui::key;

// Only the first row of the wrapped question, since rec.count_saw() is given text as it stands on
// the screen.
const std::string QUESTION = "Set radio to cloning mode(U/D+PTT+PWR) and connect to PC thru";

// Keeps the order and the repeats, so a page written twice shows up twice in the comparison.
std::vector<std::string> writes(const std::vector<std::string>& requests)
{
    std::vector<std::string> w;
    for (const std::string& r : requests)
        if (r.starts_with("W ")) w.push_back(r);
    return w;
}

// Looks at one row at a time, so text that wraps onto a second row is not found.
bool on_screen(std::string_view text)
{
    for (int r = 0; r < ui::ROWS; ++r)
        if (ui::row_text(r).find(text) != std::string::npos) return true;
    return false;
}

// A test calls radio() first, then start() and after(), which only queue keys and checks; run()
// plays the queue in order. The checks capture by reference, so the locals they use must live
// until run() returns.
struct WriteChangesMenu : test::MainLoopTest {
    // The radio holds channels 1 and 2; the table those and the channels of
    // extra.
    std::optional<test::SimRadio> sim;
    // Channels 1 and 2 are equal on both sides, so extra alone makes the difference. Calling it
    // again in a loop is fine: emplace() ends the former simulator before the new one starts.
    void radio(std::vector<std::string> args, const std::vector<int>& extra)
    {
        image::Image memory = memory_with({1, 2});
        sim.emplace(std::move(args), &memory);
        ASSERT_TRUE(sim->running());
        connect(sim->device, dir.path.string());
        session.line.port = nullptr;
        for (int n : {1, 2}) session.doc.channels[static_cast<std::size_t>(n)] = some_channel(n);
        for (int n : extra) session.doc.channels[static_cast<std::size_t>(n)] = some_channel(n);
    }
    // Radio > Write changes..., Yes to the cloning question; answer (a key)
    // once the list of differences shows, none when it never should.
    void start(ui::Key answer = 0)
    {
        rec.push(ui::alt_key('r')).type("c").type("y");
        // The key waits for the list, whose text holds "changed page" whatever the count. With 0
        // nothing is queued, and the test either answers by itself or expects no list.
        if (answer) rec.push_when([] { return on_screen("changed page"); }, answer);
    }
    // Checks once the message line tells the end.
    void after(std::function<void()> checks)
    {
        // Any text on the message line sets this off, so a test that runs several cases must call
        // ui::reset_message() before each, or the last case's message would start the checks too
        // early.
        rec.then_when([] { return !ui::shown_message().empty(); }, std::move(checks));
    }
    std::string device() const { return text::shorten(sim->device, 30); }
    // The WRITE dialog's page lines and percentages, each once, in order.
    std::vector<std::pair<std::string, std::string>> write_states() const
    {
        std::vector<std::pair<std::string, std::string>> out;
        for (const test::ProgressState& p : rec.progress) {
            // The leading blanks are part of the dialog's centred line; states of the reading
            // phases fail this test and are left out.
            if (!p.page.starts_with("     Writing")) continue;
            std::pair<std::string, std::string> s{p.page, p.percent};
            // Compares with the last entry only: redraws of one state fold into one, but a state
            // that came back later would be listed again and fail the test.
            if (out.empty() || out.back() != s) out.push_back(s);
        }
        return out;
    }
};

TEST_F(WriteChangesMenu, OneNewChannelIsListedAndSendsItsOwnPageAndTheLockAreasPageOnly)
{
    radio({}, {3});
    start();
    // Two pages for one channel: 010 holds its in-use bit and 078 its data.
    rec.then_when([] { return on_screen("Write 2 changed pages?"); }, [&] {
        // The differences as eep diff words them: the radio "<", the table ">".
        EXPECT_TRUE(on_screen("< the radio on " + sim->device));
        EXPECT_TRUE(on_screen("> UNTITLED"));
        EXPECT_TRUE(on_screen("<  003 ch \xB3 -"));
        std::string line = some_channel(3);
        // Cuts the trailing blanks, so the match does not hang on how the list pads its rows.
        EXPECT_TRUE(on_screen("> " + line.substr(0, line.find_last_not_of(' ') + 1)));
        EXPECT_TRUE(on_screen("1 channel and 0 settings differ"));
        EXPECT_TRUE(writes(sim->requests()).empty()) << "nothing is written before the answer";
    });
    // Queued after the checks above, so the list is still unanswered when they look for writes.
    rec.push(key::ENTER);
    after([&] {
        EXPECT_EQ(ui::shown_message(), "Wrote 2 changed pages; all read back as written");
        std::vector<std::string> requests = sim->settled_requests(1);
        EXPECT_EQ(writes(requests), (std::vector<std::string>{"W 010", "W 078"}));
        std::vector<std::string> last(requests.end() - 2, requests.end());
        EXPECT_EQ(last, (std::vector<std::string>{"R 010", "R 078"})) << "the pages written are read back";
        EXPECT_EQ(rec.count_saw(QUESTION), 1) << "the cloning question is asked once";
        EXPECT_TRUE(session.doc.is_saved) << "the table does not change";
    });
    run();
    sim->stop();
    image::Image held = sim->memory();
    // The bits run from the highest down, starting at channel 0: channels 1, 2 and 3 give 0x40 +
    // 0x20 + 0x10 = 0x70.
    EXPECT_EQ(held[image::LOCK_AREA_OFFSET], 0x70) << "channels 1, 2 and 3 in use";
}

TEST_F(WriteChangesMenu, TheWriteDialogCountsThePagesItWrites)
{
    // Channels 3 and 200: their lock pages 010 and 028 and their blocks.
    radio({}, {3, 200});
    // The lock bit of channel 200 is in byte 0x10 + 200 / 8 = 0x29, so in page 028; its block is
    // at 0x60 + 200 * 8 = 0x6A0, as channel 3's is at 0x60 + 3 * 8 = 0x78.
    start(ui::char_key('y'));
    after([&] {
        EXPECT_EQ(writes(sim->settled_requests(1)), (std::vector<std::string>{"W 010", "W 028", "W 078", "W 6A0"}));
        std::vector<std::pair<std::string, std::string>> want;
        const char* percents[] = {"  0%", " 25%", " 50%", " 75%"};
        // The percentage counts the pages done before the one named: page 3 of 4 shows 50%.
        for (int k = 1; k <= 4; ++k)
            want.emplace_back(text::format("     Writing Page %03d ...     ", k), percents[k - 1]);
        EXPECT_EQ(write_states(), want);
        EXPECT_EQ(ui::shown_message(), "Wrote 4 changed pages; all read back as written");
    });
    run();
}

TEST_F(WriteChangesMenu, AnUnchangedRadioGetsNoWriteRequestAndNothingToWrite)
{
    radio({}, {});
    start();
    after([&] {
        EXPECT_EQ(ui::shown_message(), "Nothing to write: the radio on " + device() + " holds the table already");
        EXPECT_FALSE(rec.saw("changed page")) << "no question";
        EXPECT_TRUE(writes(sim->settled_requests(1)).empty());
    });
    run();
}

TEST_F(WriteChangesMenu, APageThatReadsBackWrongIsWrittenOnceMoreAndNamedIfItStaysWrong)
{
    // Pages go out in ascending order, so the second write is 078. Both cases send the same
    // requests, one retry of 078 and no more; only the message tells whether the retry helped.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {"wrong once", {"--flip-bit-on-write", "2"},
         "Wrote 2 changed pages; all read back as written (0078 after a second write)"},
        {"wrong every time", {"--stuck-bit-on-page", "078"},
         "Wrote 2 changed pages; page 0078 reads back wrong after a second write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::reset_message();
        radio(c.args, {3});
        start(key::ENTER);
        after([&] {
            EXPECT_EQ(ui::shown_message(), c.message);
            EXPECT_EQ(writes(sim->settled_requests(1)), (std::vector<std::string>{"W 010", "W 078", "W 078"}));
        });
        run();
    }
}

TEST_F(WriteChangesMenu, NoOrEscAtTheQuestionWritesNothing)
{
    // The casts give the three keys one type, which the braced list needs for its type to be
    // deduced.
    for (ui::Key answer : {ui::Key(key::ESC), ui::Key(ui::char_key('n')), ui::Key(ui::alt_key('n'))}) {
        SCOPED_TRACE(answer);
        ui::reset_message();
        radio({}, {3});
        start(answer);
        after([&] {
            EXPECT_EQ(ui::shown_message(), "Not written: the radio is unchanged");
            EXPECT_TRUE(writes(sim->settled_requests(1)).empty());
        });
        run();
    }
}

TEST_F(WriteChangesMenu, TheItemStandsBelowWriteAndItsStatusLineAndF1SayWhatItDoes)
{
    radio({}, {3});
    rec.push(ui::alt_key('r')).push(key::DOWN).push(key::DOWN);
    rec.then([&] {
        // 18 columns take in the blank on either side of the 16 characters of the item.
        EXPECT_EQ(ui::row_text(4, 13, 18), " Write changes... ");
        EXPECT_EQ(ui::screen[4][13].attr, ui::role(ui::MENU_HIGHLIGHT));
        EXPECT_NE(ui::row_text(24).find("Read the radio, show the changes, write only those pages and verify."),
                  std::string::npos);
    });
    // The contexts asked for; the shipped help's chapters for them are
    // checked with every other context of the program.
    std::vector<std::string> asked;
    // Stands in for the help window and notes each context. It holds a reference to asked, so it
    // is taken out again before the test ends.
    ui::set_help_handler([&asked](std::string_view context) { asked.emplace_back(context); });
    // The first F1 comes while the menu is open, the second at the list, which gives the two
    // contexts expected below.
    rec.push(key::F1).push(key::ENTER).type("y");
    rec.push_when([] { return on_screen("Write 2 changed pages?"); }, key::F1);
    rec.then([&] { EXPECT_TRUE(on_screen("Write 2 changed pages?")) << "the list stays after the help"; });
    rec.push(key::ESC);
    after([&] { EXPECT_TRUE(writes(sim->settled_requests(1)).empty()); });
    run();
    ui::set_help_handler({});
    EXPECT_EQ(asked, (std::vector<std::string>{"RADIO_MENU%Write changes...", "WRITE_CHANGES"}));
}

TEST_F(WriteChangesMenu, NoAtTheCloningQuestionReadsNothing)
{
    radio({}, {3});
    rec.push(ui::alt_key('r')).type("c").type("n");
    // Uses then(), not after(): no message comes here, so a check waiting for one would not run.
    rec.then([&] {
        EXPECT_EQ(ui::shown_message(), "");
        EXPECT_TRUE(sim->settled_requests(0).empty());
    });
    run();
}

}  // namespace
