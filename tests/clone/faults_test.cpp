// Every fault the simulated radio can play, against a read and a write, and
// the line errors that only a fake line can bring.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "app/shell.h"
#include "dialogs/file_commands.h"

#include "channel/document.h"
#include "channel/record.h"
#include "clone_fixture.h"
#include "image/decode.h"
#include "image/layout.h"
#include "program/state.h"
#include "serial/fake_port.h"
#include "sim_radio.h"

namespace {

enum class Kind { READ, WRITE };

struct FaultTest : test::CloneTest {
    // A table and settings that no radio here holds.
    void fill_table()
    {
        for (int n : {4, 44, 144}) doc.channels[static_cast<std::size_t>(n)] = some_channel(n);
        doc.settings.beep = 2;
        doc.settings.ifreq = 2;
        doc.settings.last_mem = 17;
    }
    dialogs::ReadResult run(Kind k) const
    {
        if (k == Kind::READ) return read_all();
        dialogs::ReadResult r;
        static_cast<dialogs::TransferResult&>(r) = write_all();
        return r;
    }
};

// What a transfer does against one fault.
struct Outcome {
    enum { MESSAGE, WAIT, DONE } is;
    std::string message;  // MESSAGE: the error panel's text, whole
    int requests = 0;     // WAIT: the requests the radio sees before the key
    bool part_written = false;  // a write that ended after the radio stored pages says so
};
Outcome message(std::string m) { return {Outcome::MESSAGE, std::move(m)}; }
Outcome waits(int requests) { return {Outcome::WAIT, "", requests}; }
const Outcome done{Outcome::DONE, ""};
Outcome part_written(Outcome o)
{
    o.part_written = true;
    return o;
}
const std::string PART_WRITTEN = "The radio now holds part of the new table: write it again before use.";

// Every fault of the simulated radio, each against a read and a write.
// A transfer that fails shows its message (or waits until a key), brings
// nothing back and leaves the title, the saved flag and the screen as they
// were; one that completes brings the radio's table, or gives the
// radio the program's. Either way the port is free again at once.
TEST_F(FaultTest, TheFaultMatrix)
{
    struct Row {
        const char* name;
        std::vector<std::string> args;
        Outcome read, write;
    };
    const std::string lost = "The connection on %s was lost (hang-up).";
    const Row rows[] = {
        {"no fault", {}, done, done},
        {"lower-case hex", {"--lower-hex"}, message("Bad communication!! or Bad Data!! Please retry."), done},
        {"noise before every reply", {"--noise", "#?x"}, done, done},
        {"an echo of every request", {"--echo"}, done, done},
        {"ERROR for write 3", {"--error-at", "3"}, done,
         part_written(message("Transfer data was bad !! ( Response is \"ERROR\". )"))},
        {"COM ERROR for write 1", {"--com-error-at", "1"}, done, message("communication error !! ( Please retry. )")},
        {"OK followed by more", {"--ok-suffix", "AY THEN"}, done, done},
        {"silent at request 3", {"--silent-at", "3"}, waits(3), part_written(waits(3))},
        {"a page outside the image", {"--wrong-page-at", "2:800"},
         message("Bad communication!! or Bad Address!! Please retry."), done},
        {"a page past 2040", {"--wrong-page-at", "2:7FC"},
         message("Bad communication!! or Bad Address!! Please retry."), done},
        {"a line longer than 128 bytes", {"--long-line-at", "2"}, waits(2), part_written(waits(2))},
        {"a 200-byte line", {"--long-line-at", "6:200"}, waits(6), part_written(waits(6))},
        {"lock bits past channel 243", {"--lock-bits-past-243"}, done, done},
        {"bad check code", {"--bad-check-code"}, message("Bad ROM Check Code!!"), done},
        {"hang-up at request 4", {"--hangup-at", "4"}, message(lost), part_written(message(lost))},
        {"a bit flipped on write 2", {"--flip-bit-on-write", "2"}, done, done},
    };
    for (const Row& f : rows) {
        for (Kind kind : {Kind::READ, Kind::WRITE}) {
            const Outcome& want = kind == Kind::READ ? f.read : f.write;
            SCOPED_TRACE(::testing::Message() << f.name << (kind == Kind::READ ? ", read" : ", write"));
            SetUp();
            std::array<std::string, channel::CHANNELS> radio_table{};
            image::Image memory = memory_with({1, 2, 243}, &radio_table);
            test::SimRadio sim(f.args, &memory);
            ASSERT_TRUE(sim.running());
            connect(sim.device, sim.dir);
            fill_table();
            session.doc.filename = "MINE.EEP";
            session.doc.is_saved = 0;
            app::paint_main_screen(session);
            dialogs::update_title(session.doc.filename);
            const ui::Screen screen = ui::screen;

            rec.push(ui::key::ENTER);
            if (want.is == Outcome::WAIT) {
                // The key comes a little after the last request the radio answers.
                auto since = std::make_shared<std::chrono::steady_clock::time_point>();
                rec.push_when(
                    [&sim, &want, since] {
                        if (sim.requests().size() < static_cast<std::size_t>(want.requests)) return false;
                        auto now = std::chrono::steady_clock::now();
                        if (*since == std::chrono::steady_clock::time_point{}) *since = now;
                        return now - *since > std::chrono::milliseconds(50);
                    },
                    ui::char_key('x'));
            } else if (want.is == Outcome::MESSAGE) {
                answer_panel();
            }
            dialogs::ReadResult result = run(kind);
            EXPECT_TRUE(rec.script_empty());

            switch (want.is) {
            case Outcome::MESSAGE: {
                ASSERT_EQ(rec.waits.size(), 2u);  // the question, then the panel
                std::string text = want.message;
                if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, sim.device);
                EXPECT_TRUE(rec.saw(text)) << text;
                break;
            }
            case Outcome::WAIT:
                EXPECT_EQ(rec.waits.size(), 1u);  // the question, no panel
                EXPECT_EQ(sim.requests().size(), static_cast<std::size_t>(want.requests));
                break;
            case Outcome::DONE:
                EXPECT_EQ(rec.waits.size(), 1u);
                break;
            }
            // Below the message; for the message line when a key stopped the write.
            EXPECT_EQ(rec.saw(PART_WRITTEN), want.part_written && want.is == Outcome::MESSAGE);
            EXPECT_EQ(result.part_written, want.part_written ? PART_WRITTEN : "");
            EXPECT_EQ(row(1, 1, 68), ui::screen_row(screen, 1, 1, 68));  // the title
            // What the radio held comes back as a value.
            if (want.is == Outcome::DONE && kind == Kind::READ) {
                EXPECT_TRUE(result.radio && result.radio->document.channels == radio_table);
            } else {
                EXPECT_FALSE(result.radio);
            }
            if (want.is != Outcome::DONE) {
                for (int r = 0; r < ui::ROWS; ++r)
                    EXPECT_EQ(row(r), ui::screen_row(screen, r, 0, ui::COLS)) << "row " << r;
            }
            // The port is free again at once, exclusive mode released (a
            // radio that hung up has taken its line with it).
            if (f.args.empty() || f.args[0] != "--hangup-at") {
                int fd = ::open(sim.device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
                EXPECT_GE(fd, 0);
                int excl = 1;
                EXPECT_EQ(::ioctl(fd, TIOCGEXCL, &excl), 0);
                EXPECT_EQ(excl, 0);
                EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
                ::close(fd);
                serial::Line line;
                base::Status opened = line.rs_init(sim.device);
                EXPECT_TRUE(opened.ok()) << opened.error().text;
                line.rs232c_stop();
            }
            if (want.is == Outcome::DONE && kind == Kind::WRITE) {
                // The radio holds every page sent, but for a bit flipped on the way.
                image::Image sent = image::build_write_image(doc);
                image::PageList written;
                written.list_write_pages(sent);
                sim.stop();
                image::Image got = sim.memory();
                bool same = true;
                for (int k = 0; k < written.write_last; ++k) {
                    std::size_t at = written.ACCESS_ADDRESS[static_cast<std::size_t>(k)];
                    same = same && std::equal(got.begin() + at, got.begin() + at + image::PAGE_SIZE, sent.begin() + at);
                }
                EXPECT_EQ(same, f.args.empty() || f.args[0] != "--flip-bit-on-write");
            }

            TearDown();
        }
    }
}

// A radio that follows its reply for page 40 with the lock pages 16 to 40
// again, unasked, each answering a later request early: page 40 completes
// the lock area twice, with lock bits set past channel 243. The channel
// pages are listed once and only for channels: the read asks for 7 pages
// and one per channel in use, none outside the image, and ends without a
// message.
TEST_F(FaultTest, LockPagesSentTwiceListTheChannelPagesOnce)
{
    image::Image memory = memory_with({1, 2, 243});
    test::SimRadio sim({"--repeat-lock-pages", "--lock-bits-past-243"}, &memory);
    ASSERT_TRUE(sim.running());
    connect(sim.device, sim.dir);
    rec.push(ui::key::ENTER);
    // The key that closes the panel, typed only once the panel is up (a key
    // during the read would end it).
    rec.push_when([] {
        for (int r = 0; r < ui::ROWS; ++r)
            if (ui::row_text(r).find("Bad Address!!") != std::string::npos) return true;
        return false;
    }, ui::key::ENTER);
    EXPECT_FALSE(read_all().radio);
    EXPECT_TRUE(rec.script_empty());
    // The unasked lines answered later requests early, so the last pages of
    // the list never came: the read says so and brings nothing back.
    EXPECT_EQ(rec.waits.size(), 2u);
    EXPECT_TRUE(rec.saw("Bad communication!! or Bad Address!! Please retry."));
    std::vector<std::string> asked = sim.settled_requests(10);
    ASSERT_EQ(asked.size(), 10u);
    for (const std::string& r : asked) EXPECT_NE(r, "R FFF");
    EXPECT_EQ(asked[9], "R 7F8");  // channel 243, the first asked after the lock area
    serial::Line line;  // the port is free again
    base::Status opened = line.rs_init(sim.device);
    EXPECT_TRUE(opened.ok()) << opened.error().text;
}

// A fake line that answers read requests with a factory radio's page 0 and
// then the line errors of the case.
TEST_F(FaultTest, LineErrorsAreReportedParityFirst)
{
    struct Case {
        const char* name;
        Kind kind;
        bool parity, overrun, framing;
        const char* message;
    };
    const Case cases[] = {
        {"parity", Kind::READ, true, false, false, "Read Failed ( PARITY Error )"},
        {"overrun", Kind::READ, false, true, false, "Read Failed ( OVERRUN Error )"},
        {"framing", Kind::READ, false, false, true, "Read Failed ( FLAMING Error )"},
        {"all three", Kind::READ, true, true, true, "Read Failed ( PARITY Error )"},
        {"overrun and framing", Kind::WRITE, false, true, true, "Write Failed ( OVERRUN Error )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        serial::FakePort port;
        session.line.port = &port;
        port.on_send = [&c](serial::FakePort& p, std::string_view) {
            if (c.framing) p.arrive_framing_error('0');
            if (c.overrun) p.overrun();
            if (c.parity) p.arrive_parity_error('1');
        };
        fill_table();
        rec.push(ui::key::ENTER);
        answer_panel();
        EXPECT_FALSE(run(c.kind).radio);
        EXPECT_TRUE(rec.saw(c.message));
        EXPECT_EQ(rec.waits.size(), 2u);
        EXPECT_EQ(port.opens, 1);
        EXPECT_FALSE(port.is_open);
        TearDown();
    }
}

}  // namespace
