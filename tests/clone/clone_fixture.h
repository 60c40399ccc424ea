// The start of a transfer test: every module reset, a headless terminal that
// also keeps every state of the progress dialog it was shown, and helpers to
// give the simulated radio a memory.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "channel/document.h"
#include "channel/record.h"
#include "dialogs/radio_transfers.h"
#include "image/decode.h"
#include "image/layout.h"
#include "program/com_devices.h"
#include "program/state.h"
#include "serial/frame.h"
#include "serial/port.h"
#include "support/system.h"
#include "support/fixture.h"
#include "text/format.h"
#include "ui/panels.h"

namespace test {

// One look of the progress dialog: its page line, percentage and bar cells.
struct ProgressState {
    std::string page;
    std::string percent;
    int cells = 0;
    bool operator==(const ProgressState&) const = default;
};

class RecordingTerminal : public ui::HeadlessTerminal {
public:
    std::vector<ProgressState> progress;
    void present(const ui::Screen& s, const ui::Cursor& c) override
    {
        HeadlessTerminal::present(s, c);
        if (ui::screen_row(s, 8, 20, 38).find("READ") == std::string::npos &&
            ui::screen_row(s, 8, 20, 38).find("WRITE") == std::string::npos)
            return;
        ProgressState p{ui::screen_row(s, 9, 23, 30), ui::screen_row(s, 11, 51, 4), 0};
        for (int c = 22; c < 56; ++c) p.cells += s[12][static_cast<std::size_t>(c)].ch == 0xB0;
        if (progress.empty() || !(progress.back() == p)) progress.push_back(p);
    }
    // The percentages shown, each once, in order.
    std::vector<std::string> percents() const
    {
        std::vector<std::string> out;
        for (const auto& p : progress)
            if (out.empty() || out.back() != p.percent) out.push_back(p.percent);
        return out;
    }
    bool showed(const ProgressState& want) const
    {
        for (const auto& p : progress)
            if (p == want) return true;
        return false;
    }
};

struct CloneTest : ScreenTest {
    RecordingTerminal rec;
    // What the test writes, as the screen's session would hand it over.
    channel::Document doc;
    // The writes and reads of the Radio menu, on COM1.
    // They talk through session.line: a test's port and clock go there.
    dialogs::TransferResult write_all() const
    {
        return dialogs::write_all(doc, 1, program::com_device(session.devices, 1), session.line);
    }
    dialogs::ReadResult read_all() const
    {
        return dialogs::read_all(1, program::com_device(session.devices, 1), session.line);
    }

    void SetUp() override
    {
        ScreenTest::SetUp();
        rec.waits.clear();
        rec.progress.clear();
        ui::set_terminal(&rec);
        const char* state = std::getenv(test::STATE_HOME);
        saved_state_home = state ? state : "";
    }
    std::string saved_state_home;
    void TearDown() override
    {

        ::unsetenv("EEP_DUMP_DIR");
        if (saved_state_home.empty()) ::unsetenv(test::STATE_HOME);
        else ::setenv(test::STATE_HOME, saved_state_home.c_str(), 1);
        ScreenTest::TearDown();
    }

    // A key for the error panel, held back until the panel shows: any key
    // before it would end the transfer.
    void answer_panel()
    {
        rec.push_when(
            [] {
                for (int r = 0; r < ui::ROWS; ++r)
                    if (ui::row_text(r).find("<Press ANY key to continue>") != std::string::npos) return true;
                return false;
            },
            ui::key::ENTER);
    }

    // Points the session's COM1 at device and the dumps and image backups
    // into dir.
    void connect(const std::string& device, const std::string& dir)
    {
        program::set_com_device(session.devices, 1, device);
        ::setenv("EEP_DUMP_DIR", dir.c_str(), 1);
        ::setenv(test::STATE_HOME, dir.c_str(), 1);
    }

    // A plausible channel for number n.
    static std::string some_channel(int n)
    {
        channel::Fields f;
        f.freq = text::format("%03d.%d0", 401 + n % 98, n % 10);  // on the 5 kHz raster
        f.freq_select = 1 + (n % 2) * 2;                          // fine digits 00 or 50
        f.ctcss_select = 1 + n % 3;
        f.tsq_select = 1 + n % 38;
        f.enc_select = 1 + (n * 5) % 38;
        f.step_select = 1 + n % 8;
        return channel::merge_channel(n, f);
    }

    // The radio's memory holding some_channel(n) for the channels given, and
    // the table they stand for.
    static image::Image memory_with(const std::vector<int>& channels,
                                    std::array<std::string, channel::CHANNELS>* table = nullptr)
    {
        channel::Document d;
        for (int n : channels) d.channels[static_cast<std::size_t>(n)] = some_channel(n);
        if (table) *table = d.channels;
        image::Image m = image::build_write_image(d);
        m[image::CHECK_CODE_OFFSET] = image::CHECK_CODE;
        return m;
    }
};

}  // namespace test
