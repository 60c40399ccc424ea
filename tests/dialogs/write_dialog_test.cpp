// The write dialog while the radio works on a page: the page just asked
// for, and the share of the pages written before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "clone/clone_fixture.h"
#include "dialogs/radio_transfers.h"
#include "serial/fake_port.h"
#include "support/temp_dir.h"
#include "text/format.h"

namespace {

// A radio that answers a write request only when the transfer next looks at
// the line, after the request went out: what the dialog shows at that moment
// is what the user sees while the radio works on the page.
class SlowRadio : public serial::FakePort {
public:
    std::function<void()> at_work;  // once for each request, before its answer

    long write(std::span<const std::uint8_t> bytes, std::string& reason) override
    {
        pending_ += static_cast<int>(std::count(bytes.begin(), bytes.end(), '\r'));
        return FakePort::write(bytes, reason);
    }
    long read(std::span<std::uint8_t> buf, std::string& reason) override
    {
        if (pending_ > 0) {
            --pending_;
            if (at_work) at_work();
            arrive("\r\nOK\r\n");
        }
        return FakePort::read(buf, reason);
    }

private:
    int pending_ = 0;  // requests not answered yet
};

struct WriteDialogTest : test::CloneTest {
    test::TempDir dir;
    SlowRadio radio;

    void SetUp() override
    {
        CloneTest::SetUp();
        connect("/dev/ttyUSB0", dir.path.string());
        session.line.port = &radio;
    }
};

TEST_F(WriteDialogTest, WhileTheRadioWorksOnPageKTheDialogShowsPageKAndTheShareBeforeIt)
{
    struct Case {
        std::vector<int> channels;
        std::vector<std::string> percents;  // (k - 1) / pages, for k = 1, 2, ...
    } cases[] = {
        {{}, {"  0%", " 16%", " 33%", " 50%", " 66%", " 83%"}},
        {{0, 243}, {"  0%", " 12%", " 25%", " 37%", " 50%", " 62%", " 75%", " 87%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels.size());
        doc = channel::Document{};
        for (int n : c.channels) doc.channels[static_cast<std::size_t>(n)] = some_channel(n);
        rec.progress.clear();
        std::vector<test::ProgressState> at_work;
        radio.at_work = [this, &at_work] {
            at_work.push_back(rec.progress.empty() ? test::ProgressState{} : rec.progress.back());
        };
        rec.push(ui::key::ENTER);
        dialogs::TransferResult r = write_all();
        EXPECT_EQ(r.end, dialogs::TransferResult::DONE);
        ASSERT_EQ(at_work.size(), c.percents.size());
        for (std::size_t k = 1; k <= at_work.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(at_work[k - 1].page, text::format("     Writing Page %03zu ...     ", k));
            EXPECT_EQ(at_work[k - 1].percent, c.percents[k - 1]);
            float share = static_cast<float>(k - 1) / static_cast<float>(at_work.size());
            EXPECT_EQ(at_work[k - 1].cells, static_cast<int>(34.0 * share));
        }
        EXPECT_EQ(rec.percents(), c.percents) << "no 100% at the end";
    }
}

}  // namespace
