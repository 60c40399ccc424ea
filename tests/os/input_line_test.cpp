// A line of standard input on POSIX: read a byte at a time, so that what
// follows the line stays in the pipe for whoever reads it next, a long line
// kept to its first bytes, the end of the input with or without a line
// before it.
#include "os/input_line.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "os/wait.h"

namespace {

// Standard input on a pipe holding bytes (its writer closed when closed is
// true) for the life of the object.
struct PipedInput {
    int saved = ::dup(0);
    int writer = -1;
    PipedInput(const std::string& bytes, bool closed)
    {
        int p[2];
        if (::pipe(p) != 0) throw std::runtime_error("pipe");
        ::dup2(p[0], 0);
        ::close(p[0]);
        writer = p[1];
        if (::write(writer, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("write");
        if (closed) close_writer();
    }
    void close_writer()
    {
        if (writer >= 0) ::close(writer);
        writer = -1;
    }
    ~PipedInput()
    {
        close_writer();
        ::dup2(saved, 0);
        ::close(saved);
    }
};

// What the lines of input come as, each ended by a line or the end.
struct Taken {
    os::InputLine::Got got;
    std::string line;
};

Taken next(os::InputLine& in)
{
    std::string line;
    for (;;) {
        os::WaitEntry e = in.wait_entry();
        if (os::wait({&e, 1}, in.ready() ? 0 : 1000) <= 0 && !in.ready()) return {os::InputLine::Got::NOTHING, line};
        os::InputLine::Got got = in.take(line);
        if (got != os::InputLine::Got::NOTHING) return {got, line};
    }
}

}  // namespace

TEST(InputLine, LinesComeOneAtATimeAndTheRestStaysInThePipe)
{
    using Got = os::InputLine::Got;
    const struct {
        const char* bytes;
        std::size_t max;
        std::vector<Taken> taken;
    } cases[] = {
        {"y\nrest", 8, {{Got::LINE, "y"}, {Got::END, "rest"}}},
        {"\n\nq\n", 8, {{Got::LINE, ""}, {Got::LINE, ""}, {Got::LINE, "q"}, {Got::END, ""}}},
        {"a line far too long\nnext\n", 4, {{Got::LINE, "a li"}, {Got::LINE, "next"}, {Got::END, ""}}},
        {"yes\r\n", 8, {{Got::LINE, "yes\r"}, {Got::END, ""}}},  // the caller trims the CR
        {"", 8, {{Got::END, ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        PipedInput input(c.bytes, true);
        os::InputLine in(c.max);
        for (const Taken& want : c.taken) {
            Taken got = next(in);
            EXPECT_EQ(got.got, want.got);
            EXPECT_EQ(got.line, want.line);
        }
    }
}

TEST(InputLine, NothingAfterTheLineIsTaken)
{
    PipedInput input("q\nthe table\n", false);
    {
        os::InputLine in(8);
        Taken t = next(in);
        ASSERT_EQ(t.got, os::InputLine::Got::LINE);
        EXPECT_EQ(t.line, "q");
    }
    input.close_writer();
    char rest[32] = {};
    EXPECT_EQ(std::string(rest, static_cast<std::size_t>(::read(0, rest, sizeof rest))), "the table\n");
}

TEST(InputLine, AWaitWithoutInputEndsOnTheOtherEntries)
{
    PipedInput input("", false);  // its writer still open: no line, no end
    os::InputLine in(8);
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    ASSERT_EQ(::write(p[1], "x", 1), 1);
    os::WaitEntry entries[2] = {in.wait_entry(), {p[0], os::WAIT_IN, 0}};
    EXPECT_EQ(os::wait(entries, -1), 1);
    EXPECT_EQ(entries[0].revents, 0);
    EXPECT_TRUE(entries[1].revents & os::WAIT_IN);
    ::close(p[0]);
    ::close(p[1]);
}
