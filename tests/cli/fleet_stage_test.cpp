// The stage a fleet's summary names for a port, from the transfers it ran.
#include <gtest/gtest.h>

#include "cli/fleet_stage.h"

namespace {

using cli::Stage;
using cli::TransferMark;

// Feeds port_stage lists of transfer marks with an exit status and checks the stage, wording and
// page numbers it gives. Status 0 is done; otherwise the last write decides, or the read if there
// was no write. A write that finished moves the question to the verify after it, which may have
// been cut, found differences or never started. A read that got all its pages but still failed
// counts as not saved.
TEST(FleetStage, EachWayAJobEndsNamesHowFarTheRadioGot)
{
    // In order, as the cases use them: whether it is a write, whether it finished, whether the
    // radio answered, the pages done, the pages listed, and whether that list is final.
    const TransferMark written{true, true, true, 10, 10, true};
    struct Case {
        const char* name;
        std::vector<TransferMark> ran;
        int status;
        Stage stage;
        std::string text;
        // The page where the transfer was cut is one past those done: 3 of 10 stored gives page 4.
        // Both are 0 for the other stages, and pages is also 0 while a read's list is not final.
        int page, pages;
        // True only for a write cut after at least one page was stored; a first page refused
        // leaves it false, as does a cut read.
        bool partial;
    } cases[] = {
        {"done", {written, {false, true, true, 11, 11, true}}, 0, Stage::DONE, "written and verified", 0, 0, false},
        {"the port did not open", {}, 1, Stage::NOT_STARTED, "not started", 0, 0, false},
        {"no answer", {{true, false, false, 0, 10, true}}, 1, Stage::NOT_STARTED,
         "not started (still waiting for its radio)", 0, 0, false},
        {"the first page refused", {{true, false, true, 0, 10, true}}, 1, Stage::CUT, "cut at page 1 of 10", 1, 10,
         false},
        {"three pages stored", {{true, false, true, 3, 10, true}}, 1, Stage::CUT,
         "cut at page 4 of 10 (the radio holds part of the new table)", 4, 10, true},
        {"the verify cut", {written, {false, false, true, 4, 11, true}}, 1, Stage::VERIFY_CUT_SHORT,
         "written, verify cut short", 0, 0, false},
        {"the verify never opened the port", {written}, 1, Stage::VERIFY_CUT_SHORT, "written, verify cut short", 0, 0,
         false},
        {"pages differ", {written, {false, true, true, 11, 11, true}}, 1, Stage::VERIFY_FAILED,
         "written, verify failed", 0, 0, false},
        // A read's list is not final before the lock area is in.
        {"a read cut early", {{false, false, true, 2, 7, false}}, 1, Stage::CUT, "cut at page 3", 3, 0, false},
        {"a read cut late", {{false, false, true, 8, 12, true}}, 1, Stage::CUT, "cut at page 9 of 12", 9, 12, false},
        {"a read not saved", {{false, true, true, 12, 12, true}}, 1, Stage::NOT_SAVED, "read, not saved", 0, 0, false},
        {"a bad check code", {{false, false, true, 7, 7, true}}, 1, Stage::NOT_SAVED, "read, not saved", 0, 0, false},
        // The reads before a write (the settings kept, a comparison) only
        // prepare it: the write tells how far the radio got.
        {"a write cut after the settings read", {{false, true, true, 2, 2, true}, {true, false, true, 3, 9, true}}, 1,
         Stage::CUT, "cut at page 4 of 9 (the radio holds part of the new table)", 4, 9, true},
        {"a verify cut after the comparison", {{false, true, true, 12, 12, true}, written, {false, false, true, 4, 11, true}},
         1, Stage::VERIFY_CUT_SHORT, "written, verify cut short", 0, 0, false},
        {"a write after the settings read, its verify failed",
         {{false, true, true, 2, 2, true}, written, {false, true, true, 11, 11, true}}, 1, Stage::VERIFY_FAILED,
         "written, verify failed", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The third argument is the wording for a finished job, which the first case expects back
        // unchanged.
        cli::PortStage s = cli::port_stage(c.ran, c.status, "written and verified");
        EXPECT_EQ(s.stage, c.stage);
        EXPECT_EQ(s.text, c.text);
        EXPECT_EQ(s.page, c.page);
        EXPECT_EQ(s.pages, c.pages);
        EXPECT_EQ(s.partial, c.partial);
    }
}

}  // namespace
