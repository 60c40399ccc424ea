// The main loop over a transfer test's terminal: EEP.CFG, the dumps and the
// backups in a fresh temporary directory, COM1 on /dev/fake-radio and the
// main screen painted.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "app/shell.h"
#include "clone/clone_fixture.h"
#include "program/state.h"
#include "serial/fake_port.h"
#include "serial/port.h"
#include "support/temp_dir.h"

namespace test {

struct MainLoopTest : CloneTest {
    TempDir dir;

    // Checks of the screen after a transfer wait for its end: until then the
    // transfer polls the keyboard and must find no key.
    std::function<bool()> transfer_over = [this] {
        auto* port = dynamic_cast<serial::FakePort*>(session.line.port);
        return !port || !port->is_open;
    };

    void SetUp() override
    {
        CloneTest::SetUp();
        setenv("EEP_HOME", dir.path.c_str(), 1);
        connect("/dev/fake-radio", dir.path.string());
        app::paint_main_screen(session);
    }
    void TearDown() override
    {
        unsetenv("EEP_HOME");
        CloneTest::TearDown();
    }
    // Runs the main loop on the queued keys, then leaves it (saying Yes if
    // it asks); every key must be used.
    void run()
    {
        rec.then([&] { session.doc.is_saved = 1; }).push(ui::alt_key('x'));
        app::run_app(session, std::nullopt);
        EXPECT_TRUE(rec.script_empty()) << "keys left over";
    }
};

}  // namespace test
