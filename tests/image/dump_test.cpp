/*
 * Checks the hex dump of a 2048-byte image, first as the text dump_text returns, then as the files
 * write_dump puts into the directory named by EEP_DUMP_DIR. The text tests pin the row layout and
 * the rows that carry channel labels, so the file tests can use dump_text for their expected
 * content. The file tests run in a fixture that points the variable at a fresh directory and puts
 * the old value back afterwards. They cover replacing a longer file, replacing a symbolic link,
 * and giving up when the target cannot be created.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "image/dump.h"
#include "image/layout.h"
#include "support/fixture.h"

using namespace image;
namespace fs = std::filesystem;

namespace {

std::string zeros8() { return "  00  00  00  00  00  00  00  00"; }

TEST(DumpText, ImageDumpLayout)
{
    // The bytes are placed to prove positions: offset 8 opens the right half of row 0, 16 opens
    // row 1, 96 is the first channel block and 2047 ends the last row.
    Image img{};
    img[0] = 0xA5;
    img[1] = 0x01;
    const std::uint8_t factory[] = {0x00, 0x21, 0x70, 0x00};
    std::copy(std::begin(factory), std::end(factory), img.begin() + 8);
    img[16] = 0x80;
    const std::uint8_t block[] = {0x02, 0xA4, 0x50, 0x12, 0x00, 0x05, 0x00, 0x84};
    std::copy(std::begin(block), std::end(block), img.begin() + 96);
    img[2047] = 0xFF;

    // A row shows 16 bytes, and the label of its right half is the row number plus 80 hex. Channel
    // labels count two blocks a row from offset 96, so row 7e, at offset 2016, gets (2016 - 96) /
    // 8 = 240.
    const std::string head =
        " 000X :       a5  01  00  00  00  00  00  00     80    00  21  70  00  00  00  00  00\r\n"
        " 001X :       80  00  00  00  00  00  00  00     81    00  00  00  00  00  00  00  00\r\n"
        " 002X :       00  00  00  00  00  00  00  00     82    00  00  00  00  00  00  00  00\r\n"
        " 003X :       00  00  00  00  00  00  00  00     83    00  00  00  00  00  00  00  00\r\n"
        " 004X :       00  00  00  00  00  00  00  00     84    00  00  00  00  00  00  00  00\r\n"
        " 005X :       00  00  00  00  00  00  00  00     85    00  00  00  00  00  00  00  00\r\n"
        " 006X : 000#  02  a4  50  12  00  05  00  84     86    00  00  00  00  00  00  00  00\r\n"
        " 007X : 002#  00  00  00  00  00  00  00  00     87    00  00  00  00  00  00  00  00\r\n";
    const std::string tail =
        " 07eX : 240#  00  00  00  00  00  00  00  00     fe    00  00  00  00  00  00  00  00\r\n"
        " 07fX : 242#  00  00  00  00  00  00  00  00     ff    00  00  00  00  00  00  00  ff\r\n"
        " 080X :     ";

    for (Dump kind : {Dump::READ_IMAGE, Dump::WRITE_IMAGE}) {
        std::string text = dump_text(kind, img);
        // A row is 12 characters of labels, 32 of bytes, 9 between the halves, 32 more of bytes
        // and CR LF: 87. The last 12 characters are a closing row label with no bytes and no line
        // end.
        ASSERT_EQ(text.size(), 128u * 87 + 12);
        EXPECT_EQ(text.substr(0, head.size()), head);
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
        // Every line ends in CR LF; the rows between carry their labels.
        std::size_t lf = 0, crlf = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') {
                ++lf;
                if (i > 0 && text[i - 1] == '\r') ++crlf;
            }
        EXPECT_EQ(lf, 128u);
        EXPECT_EQ(crlf, 128u);
        EXPECT_NE(text.find("\r\n 040X : 116#" + zeros8() + "     c0  "), std::string::npos);
    }
}

TEST(DumpText, CharacterDumpsLabelTheirOwnRange)
{
    // Labels start at offset 176 here and stop after row 5a, at offset 1440: (1440 - 176) / 8 =
    // 158. Row 06, where an image dump starts its labels, must stay blank.
    Image codes{};
    codes.fill('0');
    codes[176] = 'A';
    for (Dump kind : {Dump::UPPER, Dump::LOWER}) {
        std::string text = dump_text(kind, codes);
        const std::string row = "  30  30  30  30  30  30  30  30";
        EXPECT_NE(text.find("\r\n 00aX :     " + row + "     8a  " + row + "\r\n"), std::string::npos);
        EXPECT_NE(text.find("\r\n 00bX : 000#  41  30  30  30  30  30  30  30     8b  " + row), std::string::npos);
        EXPECT_NE(text.find("\r\n 00cX : 002#"), std::string::npos);
        EXPECT_NE(text.find("\r\n 05aX : 158#" + row), std::string::npos);
        EXPECT_NE(text.find("\r\n 05bX :     " + row), std::string::npos);
        EXPECT_NE(text.find("\r\n 006X :     "), std::string::npos);
        EXPECT_EQ(text.substr(text.size() - 14), "\r\n 080X :     ");
    }
}

struct DumpFiles : test::ScreenTest {
    fs::path dir;
    std::optional<std::string> saved;

    void SetUp() override
    {
        test::ScreenTest::SetUp();
        // The value is copied because the setenv below may invalidate the pointer getenv returned.
        if (const char* d = std::getenv("EEP_DUMP_DIR")) saved = d;
        std::string tmpl = std::string(EEP_BINARY_DIR) + "/dump-test.XXXXXX";
        // mkdtemp writes the chosen name over the X's in the string itself, so dir can be taken
        // from tmpl only after the call.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ::setenv("EEP_DUMP_DIR", dir.c_str(), 1);
    }
    void TearDown() override
    {
        // A variable that was not set before is removed again, since an empty value is not the
        // same as none.
        if (saved) ::setenv("EEP_DUMP_DIR", saved->c_str(), 1);
        else ::unsetenv("EEP_DUMP_DIR");
        fs::remove_all(dir);
        test::ScreenTest::TearDown();
    }
    static std::string slurp(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(DumpFiles, EachDumpGoesToTheDumpDirectoryAndReplacesTheOldOne)
{
    Image img{};
    img[0] = 0xA5;
    std::array<char, IMAGE_SIZE> chars{};
    chars.fill('F');
    struct Case {
        Dump kind;
        const char* name;
    };
    for (Case c : {Case{Dump::READ_IMAGE, "buf770r.txt"}, Case{Dump::WRITE_IMAGE, "buf770w.txt"},
                   Case{Dump::UPPER, "up.txt"}, Case{Dump::LOWER, "low.txt"}}) {
        EXPECT_STREQ(dump_name(c.kind), c.name);
        {
            std::ofstream old(dir / c.name, std::ios::binary);
            // More than the 128 * 87 + 12 = 11148 bytes of a new dump, so a write that did not cut
            // the old file off would leave x's at its end.
            old << "an older, longer dump\r\n" << std::string(20000, 'x');
        }
        if (c.kind == Dump::UPPER || c.kind == Dump::LOWER) {
            // The character dumps take a span of char, while dump_text takes an Image, so the
            // expected text comes from an image filled with the same byte.
            write_dump(c.kind, std::span<const char, IMAGE_SIZE>(chars));
            Image codes;
            codes.fill('F');
            EXPECT_EQ(slurp(dir / c.name), dump_text(c.kind, codes)) << c.name;
        } else {
            write_dump(c.kind, img);
            EXPECT_EQ(slurp(dir / c.name), dump_text(c.kind, img)) << c.name;
        }
    }
    // Nothing else is left in the directory (no temporary files).
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 4);
    EXPECT_TRUE(term.waits.empty());
}

TEST_F(DumpFiles, ALinkPlantedInTheDumpDirectoryIsReplacedAndItsTargetUntouched)
{
    // In a shared dump directory someone links the dump's name to a file of
    // the user's: the dump takes the link's place and never writes through it.
    fs::path victim = dir / "victim.eep";
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // the dump runs.
    std::ofstream(victim, std::ios::binary) << "precious";
    fs::create_symlink(victim, dir / "buf770r.txt");
    Image img{};
    write_dump(Dump::READ_IMAGE, img);
    // is_symlink looks at the entry itself and does not follow it; the dump must have become a
    // file of its own.
    EXPECT_FALSE(fs::is_symlink(dir / "buf770r.txt"));
    EXPECT_EQ(slurp(dir / "buf770r.txt"), dump_text(Dump::READ_IMAGE, img));
    EXPECT_EQ(slurp(victim), "precious");
}

TEST_F(DumpFiles, ADumpThatCannotBeCreatedIsSkippedSilently)
{
    Image img{};
    fs::create_directory(dir / "buf770r.txt");  // the name is taken by a directory
    write_dump(Dump::READ_IMAGE, img);
    EXPECT_TRUE(fs::is_directory(dir / "buf770r.txt"));

    ::setenv("EEP_DUMP_DIR", (dir / "missing").c_str(), 1);
    write_dump(Dump::WRITE_IMAGE, img);
    EXPECT_FALSE(fs::exists(dir / "missing"));
    // The one entry is the directory made above: neither failed dump left a partial file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
    EXPECT_TRUE(term.waits.empty());
}

}  // namespace
