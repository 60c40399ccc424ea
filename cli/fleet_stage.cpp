#include "cli/fleet_stage.h"

#include <algorithm>

#include "text/format.h"

namespace cli {

namespace {

// A transfer that ended short: where it stopped, or that the radio never
// answered it.
PortStage cut_short(const TransferMark& t)
{
    if (!t.answered) return {Stage::NOT_STARTED, "not started (still waiting for its radio)"};
    PortStage s{Stage::CUT, "", t.moved + 1, t.pages_known ? t.pages : 0, t.write && t.moved > 0};
    s.text = s.pages > 0 ? text::format("cut at page %d of %d", s.page, s.pages) : text::format("cut at page %d", s.page);
    if (s.partial) s.text += " (the radio holds part of the new table)";
    return s;
}

}  // namespace

PortStage port_stage(const std::vector<TransferMark>& ran, int status, const std::string& done_text)
{
    if (status == 0) return {Stage::DONE, done_text};
    if (ran.empty()) return {Stage::NOT_STARTED, "not started"};
    // The reads before a write (the comparison of --diff, the settings a
    // write keeps) prepare it: the write tells how far the port got.
    auto write = std::find_if(ran.begin(), ran.end(), [](const TransferMark& t) { return t.write; });
    const TransferMark& first = write == ran.end() ? ran.front() : *write;
    // A read that brought every page may still end short: its image refused
    // (a bad check code) is read, not saved.
    bool every_page = first.pages_known && first.moved >= first.pages;
    if (!first.complete && !every_page) return cut_short(first);
    if (!first.write) return {Stage::NOT_SAVED, "read, not saved"};
    // Written whole: what failed is the verify.
    if (write + 1 == ran.end() || !write[1].complete) return {Stage::VERIFY_CUT_SHORT, "written, verify cut short"};
    return {Stage::VERIFY_FAILED, "written, verify failed"};
}

PageCounts page_counts(const std::vector<TransferMark>& ran)
{
    PageCounts c;
    for (const TransferMark& t : ran) {
        if (!t.write) {
            c.read += t.moved;
            continue;
        }
        c.wrote = true;
        c.written = t.moved;
        c.pages = t.pages;
    }
    return c;
}

const char* stage_name(Stage stage)
{
    switch (stage) {
    case Stage::DONE: return "done";
    case Stage::NOT_STARTED: return "not_started";
    case Stage::CUT: return "cut";
    case Stage::VERIFY_CUT_SHORT: return "verify_cut_short";
    case Stage::VERIFY_FAILED: return "verify_failed";
    case Stage::NOT_SAVED: return "not_saved";
    }
    return "";
}

}  // namespace cli
