// Every text of the message line and of the transfer dialogs' advice is
// explained in the shipped help.
#include <gtest/gtest.h>

#include <fstream>

#include "ui/help_file.h"

namespace {

TEST(ShippedHelp, EveryMessageLineTextIsExplained)
{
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
    };
    std::ifstream in(std::string(EEP_SOURCE_DIR) + "/help/TALVIR.R70", std::ios::binary);
    std::vector<std::string> lines = ui::read_help_lines(in);
    std::optional<ui::HelpChapter> notes = ui::find_chapter(lines, "NOTES");
    ASSERT_TRUE(notes);
    for (const char* t : texts) EXPECT_TRUE(ui::search_help_lines(notes->lines, t)) << t;
}

}  // namespace
