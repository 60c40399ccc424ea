// A line typed on a console: what each key does to the line and what it
// shows, on every system.
#include "os/typed_line.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

TEST(TypedLine, KeysMakeTheLineAndShowWhatTheyDo)
{
    using Key = os::TypedLine::Key;
    const struct {
        const char* what;
        // One UTF-16 unit per key, so a character beyond U+FFFF takes two. The case with a zero
        // unit passes its length, 6, because a plain literal would end at the zero.
        std::u16string keys;
        std::vector<std::pair<Key, std::string>> ends;  // each line or end, in order
        // Taking back a character shows as "\b \b": step left, blank it, step left again. So
        // "ab\bc\r" shows a, b, those three, c and the line end.
        std::u16string shown;                            // all that the keys showed
    } cases[] = {
        {"Backspace takes the last", u"ab\bc\r", {{Key::LINE, "ac"}}, u"ab\b \bc\r\n"},
        {"and nothing on an empty line", u"\b\r", {{Key::LINE, ""}}, u"\r\n"},
        {"characters as UTF-8, taken back whole", u"\u00e9\u2502\b\r", {{Key::LINE, "\xC3\xA9"}},
         u"\u00e9\u2502\b \b\r\n"},
        {"beyond U+FFFF from its two halves", u"\xD83D\xDE00\r", {{Key::LINE, "\xF0\x9F\x98\x80"}},
         u"\xD83D\xDE00\r\n"},
        {"a lone second half is nothing", u"\xDE00x\r", {{Key::LINE, "x"}}, u"x\r\n"},
        {"a long line keeps its first bytes", u"a line far too long\r", {{Key::LINE, "a line f"}},
         u"a line f\r\n"},
        {"a character that does not fit whole is left out", u"abcdefg\u00e9\r", {{Key::LINE, "abcdefg"}},
         u"abcdefg\r\n"},
        {"keys of no character and controls are passed over", std::u16string(u"a\0\x01\tb\r", 6),
         {{Key::LINE, "a\tb"}}, u"a\tb\r\n"},
        {"lines one after another", u"y\rq\r", {{Key::LINE, "y"}, {Key::LINE, "q"}}, u"y\r\nq\r\n"},
        {"Ctrl-Z ends the input", u"q\x1A", {{Key::END, "q"}}, u"q"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        os::TypedLine typed{8};
        std::vector<std::pair<Key, std::string>> ends;
        std::u16string shown, echo;
        for (char16_t unit : c.keys) {
            Key k = typed.type(unit, echo);
            // echo is not cleared here, so shown comes out right only if type replaces it on each
            // key, with nothing for a key passed over.
            shown += echo;
            if (k == Key::MORE) continue;
            ends.emplace_back(k, typed.line);
            // Emptied by the caller, so that in "y\rq\r" the second line starts from nothing.
            typed.line.clear();
        }
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(shown, c.shown);
    }
}
