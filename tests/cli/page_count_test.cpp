// How the command line counts the pages of a transfer: a read's fixed pages
// without a total, then its channels; a verify's pages written; a write's.
#include <gtest/gtest.h>

#include "cli/cli_transfer.h"

namespace {

using cli::Moving;

TEST(PageCount, EachTransferCountsWhatItMoves)
{
    struct Case {
        Moving moving;
        int count, last, written;
        std::string what;
        int percent;
    } cases[] = {
        // The read's list is 7 pages until the lock area is in.
        {Moving::READ, 1, 7, 0, "settings page 1", -1},
        {Moving::READ, 5, 7, 0, "settings page 5", -1},
        {Moving::READ, 7, 7, 0, "settings page 7", -1},  // a radio without a channel
        {Moving::READ, 7, 12, 0, "settings page 7", -1},
        {Moving::READ, 8, 12, 0, "channel 1 of 5", 20},
        {Moving::READ, 12, 12, 0, "channel 5 of 5", 100},
        {Moving::READ, 251, 251, 0, "channel 244 of 244", 100},
        // The verify's first page is the check code, which no write sends.
        {Moving::VERIFY, 1, 7, 13, "", -1},
        {Moving::VERIFY, 2, 7, 13, "page 1 of 13", 7},
        {Moving::VERIFY, 14, 14, 13, "page 13 of 13", 100},
        // A radio whose lock area lists more channels than were written.
        {Moving::VERIFY, 9, 16, 13, "page 8 of 15", 53},
        {Moving::WRITE, 1, 6, 0, "page 1 of 6", 16},
        {Moving::WRITE, 6, 6, 0, "page 6 of 6", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " of " << c.last);
        cli::PageCount pc = cli::page_count(c.moving, c.count, c.last, c.written);
        EXPECT_EQ(pc.what, c.what);
        EXPECT_EQ(pc.percent, c.percent);
    }
}

}  // namespace
