/*
 * Runs copy, paste, blank, delete and a new table against the channel list and its cut buffer,
 * then looks at the record strings, the saved flag, the bell count and the screen row that shows
 * the buffer. The fixture's wrappers pass the session's own document and clip to the dialog
 * functions, so what one step leaves behind is what the next step starts from. Answers to the
 * blanking question are queued in the terminal before the call, because the call reads them while
 * it runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "channel/clip.h"
#include "channel/record.h"
#include "dialogs/clip_line.h"
#include "program/state.h"
#include "support/fixture.h"
#include "ui/colors.h"

using namespace channel;
using dialogs::CLIP_ROW;

namespace {

struct CutBuffer : test::ScreenTest {
    std::string& record(int n) { return session.doc.channels[static_cast<std::size_t>(n)]; }
    // The operations on the session's document and cut buffer.
    void copy_channel(int n) { dialogs::copy_channel(session.doc.channels, n, session.clip); }
    void paste_channel(int n) { dialogs::paste_channel(session.doc, session.clip, n); }
    void blank_channel(int n) { dialogs::blank_channel(session.doc, n); }
    void delete_clip() { dialogs::delete_clip(session.clip); }
    void new_channel_list() { dialogs::new_channel_list(session.doc, session.clip); }
    const std::string& channel_clip() const { return session.clip.records.at(0); }
    // Stores the record straight into the table, past the operations under test, so is_saved keeps
    // its value and a later change of it comes from the operation alone.
    void fill(int n, const char* freq, int ctcss)
    {
        Fields f;
        f.freq = freq;
        f.ctcss_select = ctcss;
        record(n) = merge_channel(n, f);
    }
    // Row 14 from column 3 shows the cut buffer and its record.
    static void expect_clip_line(const std::string& rec)
    {
        // The label takes 13 columns, 3 to 15, so the record starts at column 16.
        EXPECT_EQ(row(CLIP_ROW, 3, 13), " Cut Buffer: ");
        EXPECT_EQ(row(CLIP_ROW, 16, static_cast<int>(rec.size())), rec);
        for (int c = 3; c < 16; ++c) EXPECT_EQ(attr(CLIP_ROW, c), 0x2F) << c;
        for (int c = 16; c < 16 + static_cast<int>(rec.size()); ++c) EXPECT_EQ(attr(CLIP_ROW, c), 0x20) << c;
    }
    static void expect_background_line()
    {
        // Goes up to column 78 because the longest record, a blank one of 63 characters, ends
        // there: 16 + 63 - 1.
        for (int c = 3; c <= 78; ++c) {
            EXPECT_EQ(ui::screen[CLIP_ROW][static_cast<std::size_t>(c)].ch, 0xB0) << c;
            EXPECT_EQ(attr(CLIP_ROW, c), ui::background_attr()) << c;
        }
    }
};

TEST_F(CutBuffer, CopyThenPasteRenumbers)
{
    fill(3, "450.1250", 3);
    session.doc.is_saved = 1;
    std::string three = record(3);
    copy_channel(3);
    EXPECT_EQ(session.doc.is_saved, 1) << "copying is no edit";
    expect_clip_line(three);
    paste_channel(10);
    // substr(4) drops the space and the three digits of the number, so " 003" becomes " 010" and
    // the rest must match exactly.
    EXPECT_EQ(record(10), " 010" + three.substr(4));
    EXPECT_EQ(record(3), three);
    EXPECT_EQ(session.doc.is_saved, 0);
    expect_clip_line(three);  // still 003
    // The buffer stays full: it pastes again, over a filled channel too.
    fill(11, "470.0000", 1);
    paste_channel(11);
    EXPECT_EQ(record(11), " 011" + three.substr(4));
    EXPECT_EQ(term.bells, 0);
}

TEST_F(CutBuffer, CopyingAgainReplacesTheShownRecord)
{
    fill(0, "450.0000", 1);
    copy_channel(0);
    copy_channel(200);  // a blank one: 63 characters, one more than a filled one
    expect_clip_line(record(200));
    EXPECT_EQ(channel_clip(), record(200));
    copy_channel(0);
    expect_clip_line(record(0));
}

TEST_F(CutBuffer, PasteFromAnEmptyBufferOnlyRings)
{
    fill(4, "450.0000", 2);
    // Round 0 has a buffer that was never filled; the other two fill it first and then empty it in
    // different ways.
    for (int when = 0; when < 3; ++when) {
        if (when == 1) {  // after Ctrl-D
            copy_channel(4);
            delete_clip();
            expect_background_line();
        }
        if (when == 2) {  // after a new table (File New or an open)
            copy_channel(4);
            new_channel_list();
            fill(4, "450.0000", 2);
        }
        session.doc.is_saved = 1;
        std::string before = record(5);
        // Bells add up over the rounds, so each round compares with the count just before its own
        // paste.
        int bells = term.bells;
        paste_channel(5);
        EXPECT_EQ(term.bells, bells + 1) << when;
        EXPECT_EQ(record(5), before) << when;
        EXPECT_EQ(session.doc.is_saved, 1) << when;
    }
}

TEST_F(CutBuffer, ABlankCopiedOverAFilledChannelBlanksIt)
{
    fill(30, "460.0000", 3);
    // Channel 31 was never filled, so the buffer now holds a blank record, which the paste must
    // renumber to 30.
    copy_channel(31);
    paste_channel(30);
    EXPECT_EQ(record(30), blank_record(30));
    EXPECT_EQ(record(30).size(), 63u);
    EXPECT_TRUE(term.waits.empty()) << "no question asked";
}

TEST_F(CutBuffer, BlankingAsksOnlyForAFilledChannel)
{
    // A blank channel: no question.
    blank_channel(7);
    EXPECT_TRUE(term.waits.empty());
    EXPECT_EQ(session.doc.is_saved, 1);

    struct Case {
        ui::Key answer;
        bool blanked;
    } cases[] = {
        {ui::char_key('n'), false}, {ui::key::ESC, false}, {ui::alt_key('n'), false},
        {ui::char_key('y'), true},  {ui::key::ENTER, true},  // Yes is the first button
    };
    for (const Case& c : cases) {
        // Filled anew each round: a Yes leaves the channel blank, and a blank channel asks
        // nothing.
        fill(7, "450.5000", 1);
        session.doc.is_saved = 1;
        std::string before = record(7);
        term.waits.clear();
        term.push(c.answer);
        blank_channel(7);
        EXPECT_TRUE(term.saw("Blank Channel?")) << std::hex << c.answer;
        EXPECT_EQ(record(7), c.blanked ? blank_record(7) : before) << std::hex << c.answer;
        EXPECT_EQ(session.doc.is_saved, c.blanked ? 0 : 1) << std::hex << c.answer;
    }
}

TEST_F(CutBuffer, ChannelNumbersOutsideTheTableAreIgnored)
{
    fill(0, "450.0000", 1);
    copy_channel(0);
    // The nearest numbers outside the table on either side. The buffer already holds channel 0, so
    // a copy that went through would show as a changed record.
    for (int n : {-1, CHANNELS}) {
        copy_channel(n);
        paste_channel(n);
        blank_channel(n);
    }
    EXPECT_EQ(channel_clip(), record(0));
    EXPECT_TRUE(term.waits.empty());
    EXPECT_EQ(session.doc.is_saved, 1);
}

}  // namespace

namespace {

// The cut-buffer line shows the record character for character, whatever a
// loaded file put into it.
TEST_F(CutBuffer, TheShownRecordIsNotReadAsMarkedText)
{
    // Written by hand with a bar before 88.5. A character swallowed as a mark would shift the text
    // after it, and one that changed the colour would fail the attribute check.
    record(5) = " 005 ch \xB3 450.0000  \xB3  00.0000 \xB3 None  \xB3 |88.5 \xB3  88.5 \xB3 5.0  ";
    copy_channel(5);
    expect_clip_line(record(5));
}

}  // namespace
