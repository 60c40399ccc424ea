// The single read and write when the radio is silent: after five seconds
// without a byte the line says once what to check and how to stop, and the
// transfer waits on until its time-out or Ctrl-C. In process, on a clock the
// test turns; then once against the simulated radio.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

#include "cli/cli_transfer.h"
#include "clone/clock.h"
#include "clone/fake_radio.h"
#include "clone/sim_radio.h"
#include "program/paths.h"
#include "program/state.h"
#include "serial/port.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace {

const std::string DEVICE = "/dev/ttyUSB0";
const std::string ADVICE =
    "No answer from the radio on /dev/ttyUSB0. Check the cable and the cloning mode; Ctrl-C stops.\n";

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
    return n;
}

struct CliSilence : ::testing::Test {
    test::TempDir dir;
    long clock_ms = 100000;
    void SetUp() override
    {
        ::setenv("XDG_STATE_HOME", dir.path.c_str(), 1);
        ::setenv("EEP_DUMP_DIR", dir.path.c_str(), 1);

    }
    // The clock the test turns.
    cloning::Clock clock = [this] { return clock_ms; };
    void TearDown() override
    {

        ::unsetenv("XDG_STATE_HOME");
        ::unsetenv("EEP_DUMP_DIR");
    }
};

TEST_F(CliSilence, TheAdviceComesOnceAfterFiveSilentSeconds)
{
    cli::InterruptGuard guard;
    struct Case {
        int timeout_s;
        bool advice;  // whether the time-out leaves time for it
    } cases[] = {{0, true}, {6, true}, {5, false}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeout_s);
        cli::LineFrontend fe(guard, c.timeout_s, true, cli::plain_voice(), clock);
        testing::internal::CaptureStderr();
        fe.begin("READ");
        clock_ms += 1000;
        fe.replied();  // the last reply: the silence counts from here
        fe.line_heard(true, DEVICE);
        clock_ms += cloning::NO_ANSWER_MS - 1;
        fe.line_heard(false, DEVICE);
        // the wait of the next turn ends when the advice is due, or at the time-out
        EXPECT_EQ(fe.turn_limit_ms(), c.advice ? 1 : std::max(0, c.timeout_s * 1000 - 4999) + 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "too early";
        testing::internal::CaptureStderr();
        clock_ms += 1;
        fe.line_heard(false, DEVICE);
        // and never again in this transfer, however long the silence
        for (int turn = 0; turn < 3; ++turn) {
            clock_ms += 60000;
            fe.line_heard(turn == 1, DEVICE);
        }
        fe.end();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.advice ? ADVICE : "");
        if (c.timeout_s == 0) {
            EXPECT_EQ(fe.turn_limit_ms(), -1) << "said once, nothing more is due";
        }
    }
}

TEST_F(CliSilence, TheTimeOutCountsFromTheLastWholeReplyNotFromTheLastByte)
{
    cli::InterruptGuard guard;
    cli::LineFrontend fe(guard, 2, true, cli::plain_voice(), clock);
    testing::internal::CaptureStderr();
    fe.begin("READ");
    // Bytes every half second that never make a reply: junk, or a reply
    // that never ends.
    for (int turn = 0; turn < 3; ++turn) {
        clock_ms += 500;
        fe.line_heard(true, DEVICE);
        EXPECT_FALSE(fe.stop(false)) << turn;
    }
    EXPECT_EQ(fe.turn_limit_ms(), 501) << "the turn ends at the time-out, not two seconds after the last byte";
    clock_ms += 500;
    fe.line_heard(true, DEVICE);
    EXPECT_TRUE(fe.stop(false));
    // A whole reply puts the time-out off again.
    fe.begin("READ");
    clock_ms += 1500;
    fe.replied();
    clock_ms += 1500;
    EXPECT_FALSE(fe.stop(false));
    clock_ms += 500;
    EXPECT_TRUE(fe.stop(false));
    // A time-out under the five seconds of the advice gives the advice with it.
    const std::string ended = "No answer from the radio on " + DEVICE +
                              ". Check the cable and the cloning mode.\nNo answer from the radio in 2 seconds\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), ended + ended);
}

TEST_F(CliSilence, AReadOfASilentRadioAdvisesThenEndsAtItsTimeOut)
{
    test::FakeRadio radio;
    radio.answers = 2;
    // Time passes as the transfer looks at the clock, a tenth of a second a
    // look: the silence lasts for many turns.
    cli::InterruptGuard guard;
    cli::LineFrontend fe(guard, 20, true, cli::plain_voice(), [this] { return clock_ms += 100; });
    cloning::Transfer t(fe, "/dev/ttyUSB0", &radio.port);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(t.start_read() && t.run() && fe.decoded());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(err, ADVICE), 1u) << err;
    EXPECT_TRUE(err.ends_with(ADVICE + "No answer from the radio in 20 seconds\n")) << err;
    EXPECT_EQ(radio.requests, 3) << "the transfer waited for its third page all along";
}

TEST_F(CliSilence, ATimeOutBeforeTheAdviceIsDueStillSaysWhatToCheck)
{
    // Whatever the time-out, its message comes after the advice: once, and
    // without "Ctrl-C stops" where the run has already stopped.
    const std::string LATE = "No answer from the radio on /dev/ttyUSB0. Check the cable and the cloning mode.\n";
    struct Case {
        int timeout_s;
        std::string advice;
    } cases[] = {{1, LATE}, {3, LATE}, {5, LATE}, {6, ADVICE}, {20, ADVICE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeout_s);
        test::FakeRadio radio;
        radio.answers = 2;
        cli::InterruptGuard guard;
        cli::LineFrontend fe(guard, c.timeout_s, true, cli::plain_voice(), [this] { return clock_ms += 100; });
        cloning::Transfer t(fe, DEVICE, &radio.port);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(t.start_read() && t.run() && fe.decoded());
        std::string err = testing::internal::GetCapturedStderr();
        std::string timed_out = "No answer from the radio in " + std::to_string(c.timeout_s) + " second" +
                                (c.timeout_s == 1 ? "" : "s") + "\n";
        EXPECT_TRUE(err.ends_with(c.advice + timed_out)) << err;
        EXPECT_EQ(count(err, "Check the cable"), 1u) << err;
    }
}

TEST(CliSilenceSim, AWriteToASilentRadioSaysWhatToDoAndWaitsForCtrlC)
{
    test::SimRadio good({"--demo-channels"});
    ASSERT_TRUE(good.running());
    std::map<std::string, std::string> env = {
        {"XDG_STATE_HOME", good.dir}, {"EEP_DUMP_DIR", good.dir}, {"EEP_HOME", good.dir}};
    std::string a = good.dir + "/a.eep";
    ASSERT_EQ(test::run_program(EEP_BINARY_DIR "/eep", {"read", "--port", good.device, a}, env).status, 0);

    test::SimRadio silent({"--silent-at", "1"});
    ASSERT_TRUE(silent.running());
    test::Program p(EEP_BINARY_DIR "/eep", {"write", "--port", silent.device, a}, env);
    const std::string advice = "No answer from the radio on " + silent.device +
                               ". Check the cable and the cloning mode; Ctrl-C stops.\n";
    ASSERT_TRUE(p.wait_err(advice, 30000));
    p.pump(200);  // the wait goes on: nothing ends it but Ctrl-C
    p.signal(SIGINT);
    test::Outcome o = p.finish(10000);
    EXPECT_EQ(o.status, 130);
    EXPECT_EQ(count(o.err, advice), 1u) << o.err;
    EXPECT_TRUE(o.err.ends_with("Interrupted: the transfer was stopped and the port closed\n")) << o.err;
}

}  // namespace
