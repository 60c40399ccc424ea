// The headless terminal's waitable, on which a transfer waits for the
// keyboard: ready while the script's next key or action may be taken,
// quiet when the script has nothing, and ready again and again while a key
// waits for its condition.
#include <gtest/gtest.h>

#include <array>

#include "os/wait.h"
#include "ui/headless_terminal.h"

namespace {

bool input_ready(const ui::Terminal& t, int ms)
{
    std::array<os::WaitEntry, 1> e = {os::WaitEntry{t.input_waitable(), os::WAIT_IN, 0}};
    int n = os::wait(e, ms);
    EXPECT_GE(n, 0);
    return n == 1;
}

TEST(HeadlessWake, ReadyForWhatTheScriptHoldsAndQuietWithout)
{
    ui::HeadlessTerminal t;
    ASSERT_NE(t.input_waitable(), os::NO_WAITABLE);
    EXPECT_FALSE(input_ready(t, 0)) << "an empty script";

    t.push(ui::key::ENTER);
    EXPECT_TRUE(input_ready(t, 5000)) << "a plain key";
    EXPECT_EQ(t.wait_key(0), std::optional<ui::Key>(ui::key::ENTER));
    EXPECT_FALSE(input_ready(t, 0)) << "the key taken, the script empty";

    bool ready = false;
    t.push_when([&] { return ready; }, ui::key::ESC);
    EXPECT_TRUE(input_ready(t, 5000)) << "a key that waits is looked for";
    EXPECT_FALSE(t.wait_key(0).has_value());
    EXPECT_TRUE(input_ready(t, 5000)) << "and looked for again after a look that found none";
    ready = true;
    EXPECT_EQ(t.wait_key(0), std::optional<ui::Key>(ui::key::ESC));
    EXPECT_FALSE(input_ready(t, 0)) << "the waiting key taken";

    int ran = 0;
    t.then([&] { ++ran; });
    EXPECT_TRUE(input_ready(t, 5000)) << "an action to run";
    EXPECT_FALSE(t.wait_key(0).has_value());
    EXPECT_EQ(ran, 1);
}

}  // namespace
