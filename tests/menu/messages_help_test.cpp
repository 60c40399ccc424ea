// Every text of the message line and of the transfer dialogs' advice is
// explained in the shipped help.
#include <gtest/gtest.h>

#include <fstream>

#include "hypertext/help_file.h"

namespace {

// Loads the help file from the source tree, takes its NOTES chapter and searches it for each
// listed text. The list is kept by hand and is not tied to the code that builds the messages, so a
// new or reworded message needs its entry changed here as well as in the help.
TEST(ShippedHelp, EveryMessageLineTextIsExplained)
{
    // Placeholders such as NAME, N and NNN are searched for literally, as the help has to print
    // them. A message may be listed in pieces: "Not opened: NAME" and "Ctrl-Z brings back the
    // table" appear on the screen as one line.
    const char* const texts[] = {
        "Saved NAME (N channels)",
        "Opened NAME (N channels)",
        "Not opened: NAME",
        "Ctrl-Z brings back the table",
        "Read N channels from the radio on DEVICE",
        "Read stopped: the channel table is unchanged",
        "Wrote N channels to the radio on DEVICE",
        "Write stopped: the radio holds part of the new table",
        "The radio now holds part of the new table: write it again before use.",
        "Undid: ",
        "Redid: ",
        "Nothing to undo",
        "Nothing to redo",
        "No answer from the radio on DEVICE. Check",
        "Inserted a blank channel at NNN",
        "Not inserted: channel 243 is in use",
        "Removed channel NNN",
        "Removed channels NNN-MMM",
        "Moved channel NNN to MMM",
        "Not moved: channel 000 is the first",
        "Not moved: channel 243 is the last",
        "Sorted N channels by frequency into NNN-MMM",
        "by frequency and tone",
        "Closed the gaps: N channels in NNN-MMM",
        "Not sorted: no channel is in use",
        "Not sorted: NNN-MMM holds no channel in",
        "Copied channels NNN-MMM to the cut buffer",
        "Pasted N channels at NNN-MMM",
        "Pasted onto channels NNN-MMM",
        "Not pasted: N channels from NNN would run past 243",
        "Blanked channels NNN-MMM",
        "Wrote N changed pages; all read back as written",
        "(NNNN after a second write)",
        "Wrote N changed pages; page NNNN reads back wrong after a second write",
        "Wrote N changed pages; stopped before every page read back as written",
        "Nothing to write: the radio on DEVICE holds the table already",
        "Not written: the radio is unchanged",
        "Write changes stopped: nothing was written",
    };
    std::ifstream in(std::string(EEP_SOURCE_DIR) + "/help/TALVIR.R70", std::ios::binary);
    std::vector<std::string> lines = hypertext::read_help_lines(in);
    std::optional<hypertext::HelpChapter> notes = hypertext::find_chapter(lines, "NOTES");
    // Stops the test here when the chapter is not found, because the next line dereferences it.
    ASSERT_TRUE(notes);
    // A missing text does not end the loop, so one run names each text that the help lacks.
    for (const char* t : texts) EXPECT_TRUE(hypertext::search_help_lines(notes->lines, t)) << t;
}

}  // namespace
