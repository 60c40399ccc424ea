// How the read and the write judge the radio's replies: which checks come
// first, what each reply ends with, and what is stored.
#include <gtest/gtest.h>

#include "channel/record.h"
#include "clone_fixture.h"
#include "program/state.h"
#include "serial/fake_port.h"

namespace {

constexpr const char* BAD_ADDRESS = "Bad communication!! or Bad Address!! Please retry.";
constexpr const char* BAD_DATA = "Bad communication!! or Bad Data!! Please retry.";
constexpr const char* BAD_FORMAT = "Bad communication!! or Bad Format!! Please retry.";
constexpr const char* WRITE_ERROR = "Transfer data was bad !! ( Response is \"ERROR\". )";
constexpr const char* WRITE_COM_ERROR = "communication error !! ( Please retry. )";
constexpr const char* NOT_OK = "Write Failed ( Response is not \"OK\". )";

struct RepliesTest : test::CloneTest {
    serial::FakePort port;
    int requests = 0;

    // The radio answers request n (from 1) with the line of replies[n - 1],
    // and stays silent after the last.
    void answer_with(std::vector<std::string> replies)
    {
        session.line.port = &port;
        port.on_send = [this, replies](serial::FakePort& p, std::string_view chunk) {
            for (char ch : chunk) {
                if (ch != '\r') continue;  // a request ends with its CR
                if (static_cast<std::size_t>(requests) < replies.size())
                    p.arrive("\r\n" + replies[static_cast<std::size_t>(requests)] + "\r\n");
                ++requests;
            }
        };
    }
    // A key for the error panel; also when the radio has fallen silent
    // without one, so that the transfer ends either way.
    void answer_panel_or_silence(std::size_t replies)
    {
        rec.push_when(
            [this, replies] {
                if (static_cast<std::size_t>(requests) > replies) return true;
                for (int r = 0; r < ui::ROWS; ++r)
                    if (ui::row_text(r).find("<Press ANY key to continue>") != std::string::npos) return true;
                return false;
            },
            ui::key::ENTER);
    }
    void fill_table()
    {
        for (int n : {3, 30}) doc.channels[static_cast<std::size_t>(n)] = some_channel(n);
        doc.settings.beep = 2;
    }
};

TEST_F(RepliesTest, ReadRepliesAreCheckedAddressThenDataThenFormat)
{
    struct Case {
        const char* name;
        std::vector<std::string> replies;  // the last one is judged
        const char* message;
    };
    const std::string page0 = "0000:A500000000000000";
    const Case cases[] = {
        {"lower-case address", {page0, "00a0:0000000000000000"}, BAD_ADDRESS},
        {"bad address before bad data and format", {"0G00-x000000000000000"}, BAD_ADDRESS},
        {"lower-case data", {"0000:a500000000000000"}, BAD_DATA},
        {"bad data before bad format", {"0000-A50000000000000z"}, BAD_DATA},
        {"no colon", {"0000;A500000000000000"}, BAD_FORMAT},
        {"a data character short", {"0000:A50000000000000"}, BAD_DATA},
        {"a data character short after a full reply", {page0, "0008:002170000000000"}, BAD_DATA},
        {"an empty line", {""}, BAD_ADDRESS},
        {"a page that does not fit in the image", {"07F9:0000000000000000"}, BAD_ADDRESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        requests = 0;
        answer_with(c.replies);
        fill_table();
        rec.push(ui::key::ENTER);
        if (c.replies.back().empty()) answer_panel();  // "error in sequence check"
        answer_panel_or_silence(c.replies.size());
        dialogs::ReadResult r = read_all();
        EXPECT_TRUE(rec.saw(c.message));
        for (const char* other : {BAD_ADDRESS, BAD_DATA, BAD_FORMAT}) {
            if (other != c.message) {
                EXPECT_FALSE(rec.saw(other)) << other;
            }
        }
        EXPECT_EQ(requests, static_cast<int>(c.replies.size()));
        EXPECT_EQ(r.sent, static_cast<int>(c.replies.size()) - 1);
        EXPECT_FALSE(r.radio);
        EXPECT_FALSE(port.is_open);
        TearDown();
    }
}

TEST_F(RepliesTest, WriteRepliesAreJudgedErrorThenComErrorThenOk)
{
    struct Case {
        const char* name;
        std::string reply;
        const char* message;  // nullptr: the page is written
    };
    const Case cases[] = {
        {"OK", "OK", nullptr},
        {"OK and more", "OKAY", nullptr},
        {"ERROR", "ERROR", WRITE_ERROR},
        {"ERROR and more", "ERROR 17", WRITE_ERROR},
        {"COM ERROR", "COM ERROR", WRITE_COM_ERROR},
        {"COM ERROR and more", "COM ERRORS", WRITE_COM_ERROR},
        {"lower-case ok", "ok", NOT_OK},
        {"an O alone", "O", NOT_OK},
        {"ERRO", "ERRO", NOT_OK},
        {"COM ERRO", "COM ERRO", NOT_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        requests = 0;
        // The first page gets the reply of the case, every other one "OK".
        std::vector<std::string> replies(9, "OK");
        replies[0] = c.reply;
        answer_with(replies);
        fill_table();
        rec.push(ui::key::ENTER);
        if (c.message) answer_panel_or_silence(1);
        write_all();
        for (const char* m : {WRITE_ERROR, WRITE_COM_ERROR, NOT_OK})
            EXPECT_EQ(rec.saw(m), c.message == m) << m;
        EXPECT_EQ(requests, c.message ? 1 : 8);  // six settings pages and two channels
        EXPECT_FALSE(port.is_open);
        TearDown();
    }
}

}  // namespace
