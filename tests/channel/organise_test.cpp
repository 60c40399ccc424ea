// The table operations on a channel table alone: what each does to the
// order of the channels, where it refuses, and that every record ends up
// under the number of its place.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "channel/organise.h"

using namespace channel;

namespace {

// A channel by what tells it apart: its frequency, and its CTCSS mode and
// tones when a case needs them.
struct Chan {
    // Must have the full eight characters, as in "451.1250", because table_of() cuts the last two
    // digits out by position.
    std::string freq;
    // Selections count from 1: in the cases below mode 1 shows as Non, 2 as Enc and 3 as TSQ, and
    // tone 1 as 67.0, 8 as 88.5, 12 as 100.0 and 38 as 250.3. These defaults must agree with the
    // default texts of line().
    int ctcss = 1, tsq = 8, enc = 8;
};

Table table_of(const std::map<int, Chan>& filled)
{
    Table t;
    // Blank records carry their number too, so every place is set before the filled ones are laid
    // over it.
    for (int n = 0; n < CHANNELS; ++n) t[static_cast<std::size_t>(n)] = blank_record(n);
    for (const auto& [n, c] : filled) {
        Fields f;
        f.freq = c.freq;
        // The fine selection has to fit the last two digits of the frequency: "451.1250" passes on
        // "50".
        f.freq_select = fine_select(c.freq.substr(6, 2), 1);
        f.ctcss_select = c.ctcss;
        f.tsq_select = c.tsq;
        f.enc_select = c.enc;
        t[static_cast<std::size_t>(n)] = merge_channel(n, f);
    }
    return t;
}

// The filled channels as "NNN FREQUENCY TSQ ENC", in table order.
std::vector<std::string> layout(const Table& t)
{
    std::vector<std::string> out;
    // Blank places are skipped but the number is kept, so a gap shows as a jump in the numbers.
    // Mode and tones follow the frequency without a separator: channel 1 with the default tones
    // gives "001 450.0000Non 88.5 88.5".
    for (const std::string& rec : t)
        if (!is_blank_record(rec)) out.push_back(rec.substr(1, 3) + " " + rec.substr(COL_FREQ, 8) + rec.substr(COL_CTCSS, 3) +
                                                 rec.substr(COL_TSQ, 5) + rec.substr(COL_ENC, 5));
    return out;
}

// Builds by hand the text layout() cuts out of a record, so the two must keep the same order and
// widths: tones are five characters, hence the space in " 88.5".
std::string line(int n, const std::string& freq, const char* ctcss = "Non", const char* tsq = " 88.5",
                 const char* enc = " 88.5")
{
    char num[8];
    std::snprintf(num, sizeof num, "%3.3d", n);
    return std::string(num) + " " + freq + ctcss + tsq + enc;
}

// Every record carries the number of its place, and a blank one is the
// blank record itself.
void expect_numbered(const Table& t)
{
    // run() calls this after refusals as well as after changes, since layout() says nothing about
    // the blank places.
    for (int n = 0; n < CHANNELS; ++n) {
        const std::string& rec = t[static_cast<std::size_t>(n)];
        char num[8];
        std::snprintf(num, sizeof num, "%3.3d", n);
        EXPECT_EQ(rec.substr(1, 3), num);
        if (is_blank_record(rec)) {
            // Comparing the whole record catches a blank that was moved without being renumbered
            // or that kept part of its old contents.
            EXPECT_EQ(rec, blank_record(n));
        } else {
            EXPECT_EQ(rec.size(), 62u) << n;
        }
    }
}

// One operation on one table. The lambda in op fixes the place or range, so run() can treat
// insert, remove, move, sort and paste alike.
struct Case {
    const char* name;
    std::map<int, Chan> before;
    std::function<Outcome(Table&)> op;
    std::string why;  // "" when it is done
    std::vector<std::string> after;  // the layout after; the layout before when refused
};

void run(const Case& c)
{
    SCOPED_TRACE(c.name);
    Table t = table_of(c.before);
    Table original = t;
    Outcome o = c.op(t);
    // The outcome is done exactly when it gives no reason, so an empty why in a case stands for
    // success.
    EXPECT_EQ(o.done, c.why.empty());
    EXPECT_EQ(o.why, c.why);
    if (!o.done) {
        // Compares whole tables, blank records included, which is stricter than the layout check
        // below.
        EXPECT_EQ(t, original) << "a refusal changes nothing";
    }
    EXPECT_EQ(layout(t), c.after);
    expect_numbered(t);
}

// In rising order of frequency, so the result of a sort can be read off the letters.
const std::string A = "450.0000", B = "451.1250", C = "452.5000", D = "460.0000";

TEST(Organise, InsertMovesTheRestDownAndNeverPushesOffTheEnd)
{
    // Everything from the given place to the end moves by one, gaps included: inserting at 5 takes
    // B from 5 to 6 and C from 9 to 10. A filled 243 therefore refuses the insert even when there
    // are blanks in between, while inserting at a blank 243 has nothing to move.
    const Case cases[] = {
        {"at 0", {{0, {A}}, {1, {B}}, {242, {C}}}, [](Table& t) { return insert_channel(t, 0); }, "",
         {line(1, A), line(2, B), line(243, C)}},
        {"in the middle, before a gap", {{4, {A}}, {5, {B}}, {9, {C}}}, [](Table& t) { return insert_channel(t, 5); }, "",
         {line(4, A), line(6, B), line(10, C)}},
        {"at 243 with 243 in use", {{0, {A}}, {243, {B}}}, [](Table& t) { return insert_channel(t, 243); },
         "channel 243 is in use", {line(0, A), line(243, B)}},
        {"at 0 with 243 in use", {{0, {A}}, {243, {B}}}, [](Table& t) { return insert_channel(t, 0); },
         "channel 243 is in use", {line(0, A), line(243, B)}},
        {"at a blank 243", {{242, {A}}}, [](Table& t) { return insert_channel(t, 243); }, "", {line(242, A)}},
    };
    for (const Case& c : cases) run(c);
}

TEST(Organise, RemoveMovesTheRestUpAndBlanksTheEnd)
{
    // Both ends of a range are removed: {1, 2} takes out two channels, so D goes from 3 to 1 and
    // the last one from 243 to 241. A range reaching 244 is refused whole, not cut short at 243.
    const Case cases[] = {
        {"one channel", {{3, {A}}, {4, {B}}, {243, {C}}}, [](Table& t) { return remove_channels(t, {3, 3}); }, "",
         {line(3, B), line(242, C)}},
        {"a range", {{0, {A}}, {1, {B}}, {2, {C}}, {3, {D}}, {243, {A}}},
         [](Table& t) { return remove_channels(t, {1, 2}); }, "", {line(0, A), line(1, D), line(241, A)}},
        {"at 243", {{242, {A}}, {243, {B}}}, [](Table& t) { return remove_channels(t, {243, 243}); }, "",
         {line(242, A)}},
        {"the whole table", {{0, {A}}, {243, {B}}}, [](Table& t) { return remove_channels(t, {0, 243}); }, "", {}},
        {"past the end", {{0, {A}}}, [](Table& t) { return remove_channels(t, {240, 244}); },
         "there are no such channels", {line(0, A)}},
    };
    for (const Case& c : cases) run(c);
}

TEST(Organise, MoveSwapsWithTheNeighbourAndStopsAtTheEnds)
{
    // The range trades places with the one channel beside it: moving 3-4 down puts C from 5 at 3,
    // A at 4 and B at 5. A blank neighbour is treated the same way, so 3-5 moving up lands on 2-4
    // and leaves channel 1 alone.
    const Case cases[] = {
        {"one down", {{3, {A}}, {4, {B}}}, [](Table& t) { return move_channels(t, {3, 3}, 1); }, "",
         {line(3, B), line(4, A)}},
        {"a range up past a blank", {{1, {D}}, {3, {A}}, {4, {B}}, {5, {C}}},
         [](Table& t) { return move_channels(t, {3, 5}, -1); }, "", {line(1, D), line(2, A), line(3, B), line(4, C)}},
        {"a range down over a filled one", {{3, {A}}, {4, {B}}, {5, {C}}},
         [](Table& t) { return move_channels(t, {3, 4}, 1); }, "", {line(3, C), line(4, A), line(5, B)}},
        {"up past 000", {{0, {A}}, {1, {B}}}, [](Table& t) { return move_channels(t, {0, 1}, -1); },
         "channel 000 is the first", {line(0, A), line(1, B)}},
        {"down past 243", {{243, {A}}}, [](Table& t) { return move_channels(t, {243, 243}, 1); },
         "channel 243 is the last", {line(243, A)}},
        {"down to 243", {{242, {A}}}, [](Table& t) { return move_channels(t, {242, 242}, 1); }, "", {line(243, A)}},
    };
    for (const Case& c : cases) run(c);
}

TEST(Organise, SortPacksFromTheFirstNumberBlanksLastAndKeepsEqualsInOrder)
{
    // Equal frequencies told apart by their tones: the sort by frequency
    // keeps them in table order, the sort by tone puts none, then the
    // lowest tone in use first.
    Chan b_tsq100{B, 3, 12, 1}, b_none{B, 1, 1, 1}, b_enc67{B, 2, 38, 1};
    // The three channels on B stand in the order TSQ 100.0, none, Enc 67.0, which differs from
    // their order by tone, so a sort that used the wrong key would show.
    const std::map<int, Chan> mixed = {{2, {D}}, {4, b_tsq100}, {7, {A}}, {8, b_none}, {12, b_enc67}, {20, {C}}};
    // The tone in use depends on the mode: the Enc channel counts by its ENC tone 67.0, not its
    // TSQ 250.3, and the TSQ channel by its TSQ tone 100.0, not its ENC 67.0. Results are packed
    // from the first number of the range, and channels outside it stay put.
    const Case cases[] = {
        {"by frequency, stable", mixed, [](Table& t) { return sort_channels(t, {2, 20}, SortKey::FREQUENCY); }, "",
         {line(2, A), line(3, B, "TSQ", "100.0", " 67.0"), line(4, B, "Non", " 67.0", " 67.0"),
          line(5, B, "Enc", "250.3", " 67.0"), line(6, C), line(7, D)}},
        {"by frequency then tone", mixed,
         [](Table& t) { return sort_channels(t, {2, 20}, SortKey::FREQUENCY_TONE); }, "",
         {line(2, A), line(3, B, "Non", " 67.0", " 67.0"), line(4, B, "Enc", "250.3", " 67.0"),
          line(5, B, "TSQ", "100.0", " 67.0"), line(6, C), line(7, D)}},
        {"keeping the order closes the gaps", mixed,
         [](Table& t) { return sort_channels(t, {2, 20}, SortKey::KEEP_ORDER); }, "",
         {line(2, D), line(3, B, "TSQ", "100.0", " 67.0"), line(4, A), line(5, B, "Non", " 67.0", " 67.0"),
          line(6, B, "Enc", "250.3", " 67.0"), line(7, C)}},
        {"only inside the range", {{0, {D}}, {5, {C}}, {6, {A}}, {9, {B}}},
         [](Table& t) { return sort_channels(t, {5, 6}, SortKey::FREQUENCY); }, "",
         {line(0, D), line(5, A), line(6, C), line(9, B)}},
        {"a range without a channel in use", {{0, {A}}}, [](Table& t) { return sort_channels(t, {3, 9}, SortKey::FREQUENCY); },
         "003-009 holds no channel in use", {line(0, A)}},
        {"an empty table", {}, [](Table& t) { return sort_channels(t, {0, 243}, SortKey::FREQUENCY); },
         "no channel is in use", {}},
    };
    for (const Case& c : cases) run(c);
}

TEST(Organise, PasteOfARangeRenumbersAndNeverRunsPastTheEnd)
{
    Table source = table_of({{3, {A}}, {5, {C}}});
    std::vector<std::string> three(source.begin() + 3, source.begin() + 6);  // 003, a blank 004, 005
    // The copied records still carry 003 to 005, so the paste has to renumber them. The blank one
    // is pasted as well and clears channel 11. Three channels fit from 241, as 241 + 3 - 1 = 243,
    // but from 242 they would need 244.
    const Case cases[] = {
        {"over filled channels", {{10, {D}}, {11, {D}}, {12, {D}}},
         [&](Table& t) { return paste_channels(t, 10, three); }, "", {line(10, A), line(12, C)}},
        {"ending on 243", {}, [&](Table& t) { return paste_channels(t, 241, three); }, "", {line(241, A), line(243, C)}},
        {"past 243", {{242, {D}}}, [&](Table& t) { return paste_channels(t, 242, three); },
         "3 channels from 242 would run past 243", {line(242, D)}},
        {"nothing", {{1, {D}}}, [&](Table& t) { return paste_channels(t, 1, {}); }, "the cut buffer is empty",
         {line(1, D)}},
    };
    for (const Case& c : cases) run(c);
}

TEST(Organise, InUseRangeAndRangeTexts)
{
    EXPECT_FALSE(in_use_range(table_of({})));
    // The parentheses around Range{7, 7} are needed: braces do not stop the macro from splitting
    // its arguments at the comma.
    EXPECT_EQ(in_use_range(table_of({{7, {A}}})), (Range{7, 7}));
    // Only the lowest and highest channels in use count; 12 lies between them.
    EXPECT_EQ(in_use_range(table_of({{7, {A}}, {30, {B}}, {12, {C}}})), (Range{7, 30}));
    EXPECT_EQ(range_text({7, 7}), "007");
    EXPECT_EQ(range_text({0, 243}), "000-243");
}

}  // namespace
