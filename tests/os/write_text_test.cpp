// Text written to a stream that is no console: its bytes as they are,
// flushed, and a stream that cannot take them told.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "os/standard_streams.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

TEST(WriteText, AFileGetsTheBytesAsTheyAre)
{
    for (std::string text : {std::string("IN.EEP\r\n \xE2\x94\x82 146.520\n"), std::string()}) {
        SCOPED_TRACE(text);
        std::FILE* f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(os::write_text(f, text));
        EXPECT_EQ(test::contents(f), text);
        std::fclose(f);
    }
}

TEST(WriteText, AStreamThatTakesNothingSaysSo)
{
    test::TempDir dir;
    auto path = dir.path / "kept";
    std::ofstream(path) << "kept\n";
    std::FILE* read_only = std::fopen(path.string().c_str(), "rb");
    ASSERT_NE(read_only, nullptr);
    errno = 0;
    EXPECT_FALSE(os::write_text(read_only, "x"));
    EXPECT_NE(errno, 0);
    std::fclose(read_only);
}
