// Names from outside as they are printed: control characters written out,
// letters of any script kept.
#include <gtest/gtest.h>

#include "os/printable.h"

namespace {

TEST(Printable, ControlCharactersAreWrittenOutAndLettersKept)
{
    struct Case {
        std::string name, shown;
    } cases[] = {
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"/dev/x\x1b[2J", "/dev/x\\x1b[2J"},                    // a clear-screen sequence
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"del\x7f", "del\\x7f"},
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},              // a window title
        {"/dev/k\xc3\xa4ytt\xc3\xb6", "/dev/k\xc3\xa4ytt\xc3\xb6"},  // UTF-8 letters stay
        {"/dev/\xe2\x82\xac\xf0\x9f\x93\xbb", "/dev/\xe2\x82\xac\xf0\x9f\x93\xbb"},
        {"csi\xc2\x9b" "2J", "csi\\xc2\\x9b2J"},                  // C1 CSI in UTF-8
        {"raw\x9b", "raw\\x9b"},                                   // and as a lone byte
        {"cut\xc3", "cut\\xc3"},                                   // a sequence cut short
        {"back\\slash", "back\\slash"},
    };
    for (const Case& c : cases) EXPECT_EQ(os::printable(c.name), c.shown) << c.shown;
}

}  // namespace
