// A table for the write tests: what a demo radio holds, read once with eep,
// with channel 000 blank, so that a radio the table went into differs from
// one it did not, and the beep off: settings of its own, which a write puts
// into the radio (a table of the default settings leaves the radio its own).
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "support/program.h"
#include "support/temp_dir.h"

namespace test {

// Reads the radio on device with the program eep (in env) into dir/read.eep
// and writes the table without channel 000 as dir/in.eep; its path.
inline std::string demo_table_to_write(const std::string& eep, const std::map<std::string, std::string>& env,
                                       const std::string& device, const std::filesystem::path& dir)
{
    std::string read = (dir / "read.eep").string();
    EXPECT_EQ(run_program(eep, {"read", "--port", device, read}, env).status, 0);
    std::string text = read_bytes(read);
    std::size_t ch0 = text.find("\r\n 000 ch ");
    text.erase(ch0 + 2, text.find("\r\n", ch0 + 2) - ch0);
    text.replace(text.find("Beep: on"), 8, "Beep: off");
    write_bytes(dir / "in.eep", text);
    return (dir / "in.eep").string();
}

}  // namespace test
