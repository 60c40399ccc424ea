#include "dialogs/changes_transfer.h"

#include <optional>

#include "dialogs/changes_panel.h"
#include "dialogs/screen_frontend.h"
#include "file/diff_text.h"
#include "os/printable.h"
#include "text/format.h"
#include "text/shown_name.h"

namespace dialogs {

namespace {

using cloning::ChangesEnd;
using cloning::ChangesPhase;
using cloning::Pages;
using cloning::page_names;

// The screens' side of the job: a ScreenFrontend for each transfer, the
// cloning-mode question before the first only, the differences and the
// question before the write.
class ScreenChanges : public cloning::ChangesFrontend {
public:
    ScreenChanges(const channel::Document& doc, int com_port, const std::string& device, const RadioLine& line)
        : doc_(doc), com_port_(com_port), device_(device), line_(line)
    {
    }

    cloning::Frontend& transfer_frontend(ChangesPhase phase, const Pages&) override
    {
        fe_.emplace(com_port_, line_.clock);
        // The job goes on past its first transfer only when the user has
        // answered Yes to the question before it.
        if (transfers_++ > 0) fe_->question_answered();
        bool reads_back = phase == ChangesPhase::VERIFY || phase == ChangesPhase::VERIFY_AGAIN;
        fe_->read_for(reads_back ? ReadFor::READ_BACK : ReadFor::COMPARE);
        phase_ = phase;
        return *fe_;
    }

    bool approve(const cloning::ChangesFindings& f) override
    {
        const image::Decoded& radio = *f.radio;
        std::string device = text::shorten(os::printable(device_), 40);
        file::NamedTable held{"the radio on " + device, radio.document.channels, radio.document.settings};
        file::NamedTable wanted{text::shown_name(os::printable(doc_.filename), 40), doc_.channels, doc_.settings};
        file::Differences d = file::differences(held, wanted);
        if (d.count() == 0)
            d.lines.push_back("The table is the same, but " +
                              text::counted(f.differing.size(), "page", "pages") +
                              " of the radio hold other bytes than the write sends");
        return changes_panel(d.lines, static_cast<int>(f.differing.size()));
    }

    // The front end of the transfer last run, and its phase.
    const ScreenFrontend* screen() const { return fe_ ? &*fe_ : nullptr; }
    ChangesPhase phase() const { return phase_; }

private:
    const channel::Document& doc_;
    int com_port_;
    const std::string& device_;
    const RadioLine& line_;
    std::optional<ScreenFrontend> fe_;
    int transfers_ = 0;
    ChangesPhase phase_ = ChangesPhase::READ;
};

}  // namespace

ChangesResult write_changes(const channel::Document& doc, int com_port, const std::string& device,
                            const RadioLine& line)
{
    ScreenChanges fe(doc, com_port, device, line);
    cloning::WriteChanges job(fe, doc, device, line.port, {});
    job.run();
    ChangesResult r;
    const cloning::Transfer* last = job.transfer();
    r.findings = job.findings();
    r.phase = fe.phase();
    if (!job.confirmed()) return r;
    r.transfer.end = last && last->complete() ? TransferResult::DONE : TransferResult::CUT_SHORT;
    if (last) r.transfer.sent = last->sent();
    if (const ScreenFrontend* s = fe.screen()) r.transfer.part_written = s->note();
    return r;
}

std::string changes_message(const ChangesResult& r, const std::string& device)
{
    const cloning::ChangesFindings& f = r.findings;
    std::string wrote = "Wrote " + text::counted(f.written.size(), "changed page", "changed pages");
    switch (f.end) {
    case ChangesEnd::RUNNING:
        return "";
    case ChangesEnd::UNCHANGED:
        return "Nothing to write: the radio on " + device + " holds the table already";
    case ChangesEnd::DECLINED:
        return "Not written: the radio is unchanged";
    case ChangesEnd::WRITTEN:
        return wrote;
    case ChangesEnd::VERIFIED:
        return wrote + "; all read back as written" +
               (f.written_again.empty() ? "" : " (" + page_names(f.written_again) + " after a second write)");
    case ChangesEnd::STILL_WRONG:
        return wrote + (f.still_wrong.size() == 1 ? "; page " : "; pages ") + page_names(f.still_wrong) +
               (f.still_wrong.size() == 1 ? " reads" : " read") + " back wrong after a second write";
    case ChangesEnd::FAILED:
        break;
    }
    if (r.transfer.end == TransferResult::DECLINED) return "";
    switch (r.phase) {
    case ChangesPhase::READ_SETTINGS:
    case ChangesPhase::READ:
        return "Write changes stopped: nothing was written";
    case ChangesPhase::WRITE:
        if (!r.transfer.part_written.empty()) return r.transfer.part_written;
        if (r.transfer.sent > 0) return "Write stopped: the radio holds part of the new table";
        return "Write changes stopped: nothing was written";
    case ChangesPhase::VERIFY:
    case ChangesPhase::WRITE_AGAIN:
    case ChangesPhase::VERIFY_AGAIN:
        break;
    }
    return wrote + "; stopped before every page read back as written";
}

}  // namespace dialogs
