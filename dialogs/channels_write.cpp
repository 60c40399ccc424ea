// The Radio menu's Write that leaves the radio its own settings: the
// radio's two settings pages read first with a short READ dialog, after the
// cloning-mode question, then the channels written with the WRITE dialog
// without a second question. The engine's job (cloning::WriteChanges), so
// that the write's backup holds the radio's settings, not the table's.
#include <optional>

#include "clone/write_changes.h"
#include "dialogs/radio_transfers.h"
#include "dialogs/screen_frontend.h"
#include "image/decode.h"
#include "image/write_plan.h"

namespace dialogs {

namespace {

// A ScreenFrontend for each transfer of the job; the question before the
// first only, and the pages read kept as they came.
class ChannelsWrite : public cloning::ChangesFrontend {
public:
    ChannelsWrite(int com_port, const RadioLine& line) : com_port_(com_port), line_(line) {}

    cloning::Frontend& transfer_frontend(cloning::ChangesPhase, const cloning::Pages&) override
    {
        fe_.emplace(com_port_, line_.clock);
        if (transfers_++ > 0) fe_->question_answered();
        fe_->read_for(ReadFor::READ_BACK);
        return *fe_;
    }

    // What the transfer last run left to tell after it.
    std::string note() const { return fe_ ? fe_->note() : ""; }

private:
    int com_port_;
    const RadioLine& line_;
    std::optional<ScreenFrontend> fe_;
    int transfers_ = 0;
};

}  // namespace

TransferResult write_channels(const channel::Document& doc, int com_port, const std::string& device,
                              const RadioLine& line)
{
    ChannelsWrite fe(com_port, line);
    cloning::ChangesPlan plan{false, true, false, image::write_pages(image::build_write_image(doc), true), ""};
    cloning::WriteChanges job(fe, doc, device, line.port, plan);
    job.run();
    if (!job.confirmed()) return {};
    const cloning::Transfer* last = job.transfer();
    // A settings read that ended short wrote nothing.
    int sent = last && last->writes() ? last->sent() : 0;
    bool written = job.findings().end == cloning::ChangesEnd::WRITTEN;
    return {written ? TransferResult::DONE : TransferResult::CUT_SHORT, sent, fe.note()};
}

}  // namespace dialogs
