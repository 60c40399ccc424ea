// A line of standard input on Windows when it is no console (a console's
// keys make their line as os::TypedLine's test has it): a pipe read on a
// thread a byte when asked for, so that its wait can be ended by a stop
// and nothing after the line is taken; a file read straight.
#include "os/input_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <windows.h>

namespace {

// Standard input on handle h while this lives.
struct Input {
    HANDLE saved = ::GetStdHandle(STD_INPUT_HANDLE);
    explicit Input(HANDLE h) { ::SetStdHandle(STD_INPUT_HANDLE, h); }
    ~Input() { ::SetStdHandle(STD_INPUT_HANDLE, saved); }
};

struct Pipe {
    HANDLE read = nullptr, write = nullptr;
    Pipe() { ::CreatePipe(&read, &write, nullptr, 0); }
    ~Pipe()
    {
        close_writer();
        if (read) ::CloseHandle(read);
    }
    void send(const std::string& s)
    {
        DWORD n = 0;
        ::WriteFile(write, s.data(), static_cast<DWORD>(s.size()), &n, nullptr);
    }
    void close_writer()
    {
        if (write) ::CloseHandle(write);
        write = nullptr;
    }
};

// The next line or end, waiting on the line's entry (10 s at most each).
os::InputLine::Got next(os::InputLine& in, std::string& line)
{
    for (;;) {
        os::WaitEntry e = in.wait_entry();
        if (!in.ready() && ::WaitForSingleObject(reinterpret_cast<HANDLE>(e.what), 10000) != WAIT_OBJECT_0)
            return os::InputLine::Got::NOTHING;
        os::InputLine::Got got = in.take(line);
        if (got != os::InputLine::Got::NOTHING) return got;
    }
}

}  // namespace

TEST(InputLine, APipeGivesItsLinesAndTheRestStaysInIt)
{
    using Got = os::InputLine::Got;
    Pipe p;
    ASSERT_TRUE(p.read && p.write);
    Input input(p.read);
    p.send("y\na line far too long\nthe table\n");
    std::string line;
    {
        os::InputLine in(4);
        EXPECT_NE(in.wait_entry().what, os::NO_WAITABLE);
        EXPECT_FALSE(in.ready());
        EXPECT_EQ(next(in, line), Got::LINE);
        EXPECT_EQ(line, "y");
        EXPECT_EQ(next(in, line), Got::LINE);
        EXPECT_EQ(line, "a li");
    }
    char rest[32] = {};
    DWORD n = 0;
    ASSERT_TRUE(::ReadFile(p.read, rest, sizeof rest, &n, nullptr));
    EXPECT_EQ(std::string(rest, n), "the table\n");
    p.send("last");
    p.close_writer();
    os::InputLine in(8);
    EXPECT_EQ(next(in, line), Got::END);
    EXPECT_EQ(line, "last");
    EXPECT_EQ(next(in, line), Got::END) << "the end stays";
}

TEST(InputLine, ALineNobodyGivesLeavesTheWaitToTheStop)
{
    Pipe p;
    Input input(p.read);
    HANDLE stop = ::CreateEventW(nullptr, TRUE, TRUE, nullptr);
    {
        os::InputLine in(8);
        HANDLE both[2] = {reinterpret_cast<HANDLE>(in.wait_entry().what), stop};
        EXPECT_EQ(::WaitForMultipleObjects(2, both, FALSE, 10000), WAIT_OBJECT_0 + 1);
        std::string line;
        EXPECT_EQ(in.take(line), os::InputLine::Got::NOTHING);
    }  // its reader, still in its read, is let go
    ::CloseHandle(stop);
}

TEST(InputLine, AFileIsReadStraight)
{
    using Got = os::InputLine::Got;
    auto path = std::filesystem::temp_directory_path() / ("eep-input-" + std::to_string(::GetCurrentProcessId()));
    {
        std::ofstream(path, std::ios::binary) << "q\r\nnext";
    }
    HANDLE f = ::CreateFileW(path.wstring().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    {
        Input input(f);
        os::InputLine in(8);
        EXPECT_TRUE(in.ready());
        std::string line;
        EXPECT_EQ(next(in, line), Got::LINE);
        EXPECT_EQ(line, "q\r");
        EXPECT_EQ(next(in, line), Got::END);
        EXPECT_EQ(line, "next");
    }
    ::CloseHandle(f);
    std::filesystem::remove(path);
}
