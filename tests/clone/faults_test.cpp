// Every fault the simulated radio can play ends the transfer with its own
// message (or waits for a key where no message exists) and changes neither
// the table nor the settings.
#include <gtest/gtest.h>

#include <chrono>

#include "clone_fixture.h"
#include "serial/fake_port.h"
#include "sim_radio.h"

namespace {

enum class Kind { READ, WRITE };

struct Fault {
    const char* name;
    Kind kind;
    std::vector<std::string> args;
    std::string message;  // "" when the transfer waits until a key
    int wait_for = 0;     // requests to wait for before the key
};

struct FaultTest : test::CloneTest {
    // A table and settings that no radio here holds.
    void fill_table()
    {
        for (int n : {4, 44, 144}) channel::channel_list[static_cast<std::size_t>(n)] = some_channel(n);
        app::settings.beep = 2;
        app::settings.ifreq = 2;
        app::settings.last_mem = 17;
    }
    static void run(Kind k) { k == Kind::READ ? test::read_radio() : test::write_radio(); }
};

TEST_F(FaultTest, EachFaultEndsWithItsMessageAndChangesNothing)
{
    const Fault faults[] = {
        {"lower-case hex", Kind::READ, {"--lower-hex"}, "Bad communication!! or Bad Data!! Please retry."},
        {"a page outside the image", Kind::READ, {"--wrong-page-at", "2:800"},
         "Bad communication!! or Bad Address!! Please retry."},
        {"bad check code", Kind::READ, {"--bad-check-code"}, "Bad ROM Check Code!!"},
        {"ERROR", Kind::WRITE, {"--error-at", "3"}, "Transfer data was bad !! ( Response is \"ERROR\". )"},
        {"COM ERROR", Kind::WRITE, {"--com-error-at", "1"}, "communication error !! ( Please retry. )"},
        {"read hang-up", Kind::READ, {"--hangup-at", "4"}, "was lost (hang-up"},
        {"write hang-up", Kind::WRITE, {"--hangup-at", "2"}, "was lost (hang-up"},
        {"read silence", Kind::READ, {"--silent-at", "3"}, "", 3},
        {"write silence", Kind::WRITE, {"--silent-at", "5"}, "", 5},
        {"a line longer than 128 bytes", Kind::READ, {"--long-line-at", "2"}, "", 2},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        SetUp();
        image::Image memory = memory_with({1, 2});
        test::SimRadio sim(f.args, &memory);
        ASSERT_TRUE(sim.running());
        connect(sim.device, sim.dir);
        fill_table();
        auto table = channel::channel_list;
        auto settings = app::settings;
        rec.push(ui::key::ENTER);
        if (f.message.empty()) {
            // The key comes a little after the last request the radio answers.
            auto since = std::make_shared<std::chrono::steady_clock::time_point>();
            rec.push_when(
                [&sim, &f, since] {
                    if (sim.requests().size() < static_cast<std::size_t>(f.wait_for)) return false;
                    auto now = std::chrono::steady_clock::now();
                    if (*since == std::chrono::steady_clock::time_point{}) *since = now;
                    return now - *since > std::chrono::milliseconds(50);
                },
                ui::char_key('x'));
        } else {
            answer_panel();
        }
        run(f.kind);
        if (f.message.empty()) {
            EXPECT_EQ(rec.waits.size(), 1u);  // no panel
            EXPECT_EQ(sim.requests().size(), static_cast<std::size_t>(f.wait_for));
        } else {
            EXPECT_TRUE(rec.saw(f.message));
            if (f.message.find("lost") != std::string::npos) {
                EXPECT_TRUE(rec.saw(sim.device));
            }
        }
        EXPECT_TRUE(rec.script_empty());
        EXPECT_EQ(channel::channel_list, table);
        EXPECT_EQ(app::settings, settings);
        EXPECT_FALSE(serial::port_open());
        TearDown();
    }
}

TEST_F(FaultTest, WhatTheFramingAcceptsEndsWell)
{
    struct Case {
        const char* name;
        Kind kind;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"noise before every reply", Kind::READ, {"--noise", "#?x"}},
        {"an echo of every request", Kind::READ, {"--echo"}},
        {"an echo on writes", Kind::WRITE, {"--echo"}},
        {"OK followed by more", Kind::WRITE, {"--ok-suffix", "AY THEN"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::array<std::string, channel::CHANNELS> expected{};
        image::Image memory = memory_with({0, 9, 243}, &expected);
        test::SimRadio sim(c.args, &memory);
        connect(sim.device, sim.dir);
        if (c.kind == Kind::WRITE) channel::channel_list = expected;
        rec.push(ui::key::ENTER);
        run(c.kind);
        EXPECT_EQ(rec.waits.size(), 1u);
        EXPECT_EQ(channel::channel_list, expected);
        EXPECT_EQ(sim.requests().size(), c.kind == Kind::READ ? 10u : 9u);
        TearDown();
    }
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
        serial::set_port(&port);
        port.on_send = [&c](serial::FakePort& p, std::string_view) {
            if (c.framing) p.arrive_framing_error('0');
            if (c.overrun) p.overrun();
            if (c.parity) p.arrive_parity_error('1');
        };
        fill_table();
        auto table = channel::channel_list;
        auto settings = app::settings;
        rec.push(ui::key::ENTER);
        answer_panel();
        run(c.kind);
        EXPECT_TRUE(rec.saw(c.message));
        EXPECT_EQ(rec.waits.size(), 2u);
        EXPECT_EQ(channel::channel_list, table);
        EXPECT_EQ(app::settings, settings);
        EXPECT_EQ(port.opens, 1);
        EXPECT_FALSE(port.is_open);
        TearDown();
    }
}

}  // namespace
