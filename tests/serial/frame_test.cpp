/*
 * Runs the framing of one serial link against a fake port, with no device attached. Going out,
 * make_format_s4 puts a "TV~F" request into the transmit ring and service_port moves it to the
 * port. Coming in, read_rbuff_and_trans_to_rwork takes bytes from the receive ring and builds a
 * line in RWORK, and sequence_chk hands its payload to the caller's buffer and sets receive_ok.
 * These calls share the link's rings and flags, so send_rq must be set before each request and
 * receive_ok cleared before waiting for another reply.
 */
#include "serial/frame.h"
#include "text/format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "serial/fake_port.h"
#include "serial/port.h"
#include "support/fixture.h"
#include "ui/panels.h"

using namespace serial;

namespace {

// The tests work on the link of one transfer: its members by their names.
struct FrameTest : test::ScreenTest, Link {
    // rs_init is given a pointer to it, so the link must be stopped before this member goes.
    FakePort port;

    void SetUp() override
    {
        test::ScreenTest::SetUp();
        ASSERT_TRUE(rs_init("/dev/fake", &port));
    }
    void TearDown() override
    {
        rs232c_stop();  // while the fake port is still there
        test::ScreenTest::TearDown();
    }

    // Sends what the transmit ring holds and returns what reached the line.
    std::string flush()
    {
        service_port(-1, 0);
        std::string s = port.sent;
        // Emptied so that the next flush returns only what was sent since this one.
        port.sent.clear();
        return s;
    }
    void feed(std::string_view bytes)
    {
        // Does not look for room, so it suits short texts only; longer ones go through fill_ring.
        for (char c : bytes) put_rbuff(static_cast<std::uint8_t>(c));
    }

    // Puts bytes of text from at on into the receive ring while it has room;
    // returns where it stopped.
    std::size_t fill_ring(const std::string& text, std::size_t at)
    {
        while (at < text.size() && ring_next(rbuff_wp) != rbuff_rp) put_rbuff(static_cast<std::uint8_t>(text[at++]));
        // Not always the end of the text: filling stops when the next write position would meet
        // the read position, so the caller has to poll and call again from here.
        return at;
    }

    // Polls until a reply is delivered (or a bound is hit); returns the
    // number of polls.
    int deliver(std::span<char> buf, int limit = 200)
    {
        // A reply still marked in receive_ok gives 0 polls and leaves buf alone. The limit keeps a
        // reply that never comes from looping for ever.
        int polls = 0;
        while (polls < limit && receive_ok == 0) {
            sequence_chk(buf);
            ++polls;
        }
        return polls;
    }
};

std::string bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list) s += static_cast<char>(b);
    return s;
}

TEST_F(FrameTest, ReadRequestForPage16IsTheTenBytesOfTheExample)
{
    send_rq = 1;
    make_format_s4('R', 16);
    // Written as numbers to pin the bytes on the line: "TV~F", then page 16 as the hex digits
    // "0010", then 'R' and CR.
    EXPECT_EQ(flush(), bytes({0x54, 0x56, 0x7E, 0x46, 0x30, 0x30, 0x31, 0x30, 0x52, 0x0D}));
    EXPECT_EQ(send_rq, 0);
    EXPECT_EQ(write_count, 1);
}

TEST_F(FrameTest, WriteRequestCarriesThePageAsHexCharacters)
{
    const std::uint8_t page[] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    // The page is held as characters, high digit in UPPER_BUFF and low digit in LOWER_BUFF, at the
    // byte's own address. For k = 4, 0x89 puts '8' and '9' at index 100. Address 96 then appears
    // in the frame as "0060".
    for (int k = 0; k < 8; ++k) convert_to_char(page[k], UPPER_BUFF[96 + k], LOWER_BUFF[96 + k]);
    send_rq = 1;
    make_format_s4('W', 96);
    EXPECT_EQ(flush(), "TV~F0060W0123456789ABCDEF\r");
}

TEST_F(FrameTest, PageAddressDigitsAtBothEndsOfTheImage)
{
    send_rq = 1;
    make_format_s4('R', 0x7F8);
    EXPECT_EQ(flush(), "TV~F07F8R\r");
    // Set again because making the frame above cleared it; without it nothing would be sent.
    send_rq = 1;
    make_format_s4('R', 0);
    EXPECT_EQ(flush(), "TV~F0000R\r");
}

TEST_F(FrameTest, OneFramePerRequestFlag)
{
    send_rq = 1;
    make_format_s4('R', 8);
    // These two find send_rq already cleared by the first call and add nothing, be it the same
    // request or a write.
    make_format_s4('R', 8);
    make_format_s4('W', 8);
    EXPECT_EQ(flush(), "TV~F0008R\r");
    EXPECT_EQ(write_count, 1);
}

TEST_F(FrameTest, FramesLeaveInOrderWhenTheTransmitRingWraps)
{
    std::string expect, got;
    for (int page = 0; page < 14 * 8; page += 8) {  // 140 bytes through a 128-byte ring
        send_rq = 1;
        make_format_s4('R', static_cast<std::int16_t>(page));
        expect += text::format("TV~F0%03XR\r", page);
        // Flushes after every third frame, at pages 16, 40, 64 and 88, so at most 30 bytes wait in
        // the ring; all 140 at once would not fit. The last two frames are left for the flush
        // after the loop.
        if (page % 24 == 16) got += flush();
    }
    got += flush();
    EXPECT_EQ(got, expect);
    // 140 % 128 is 12: the write position went round once, so one frame was split across the end
    // of the ring.
    EXPECT_EQ(sbuff_wp, 140 % RING_SIZE);
    EXPECT_TRUE(sbuff_empty());
}

TEST_F(FrameTest, HexCharactersAreUpperCaseOnly)
{
    char up = 0, low = 0;
    convert_to_char(0xA5, up, low);
    EXPECT_EQ(std::string({up, low}), "A5");
    convert_to_char(0x0F, up, low);
    EXPECT_EQ(std::string({up, low}), "0F");
    EXPECT_EQ(to_hex('0'), 0);
    EXPECT_EQ(to_hex('9'), 9);
    EXPECT_EQ(to_hex('A'), 10);
    EXPECT_EQ(to_hex('F'), 15);
    // 16 is one above the highest digit and means "not a hex digit". Lower case counts as none,
    // and '\xB0' is a negative value where char is signed.
    for (char c : {'a', 'f', 'G', ':', ' ', '\0', '\xB0'}) EXPECT_EQ(to_hex(c), 16) << int(c);
}

const std::string READ_REPLY = "\r\n0010:8000000000000000\r\n";

TEST_F(FrameTest, ALineByteByBytePassesStepsOneToFour)
{
    std::vector<int> steps;
    for (char c : READ_REPLY) {
        put_rbuff(static_cast<std::uint8_t>(c));
        steps.push_back(read_rbuff_and_trans_to_rwork());
        steps.push_back(read_rbuff_and_trans_to_rwork());  // the ring is empty now
    }
    std::vector<int> expect = {LEADING_CR, RING_EMPTY, LEADING_LF, RING_EMPTY};
    // One pair for each of the 21 payload characters: four of address, the colon and sixteen of
    // data.
    for (int i = 0; i < 21; ++i) expect.insert(expect.end(), {IN_PAYLOAD, RING_EMPTY});
    expect.insert(expect.end(), {TRAILING_CR, RING_EMPTY, LINE_COMPLETE, RING_EMPTY});
    EXPECT_EQ(steps, expect);
    // RWORK holds all 25 bytes, the leading CR LF included, while length comes to two fewer.
    EXPECT_EQ(length, 23);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(RWORK.data()), 25), READ_REPLY);
}

TEST_F(FrameTest, ALineAtOnceAndOneBytePerPollGiveTheSameReply)
{
    std::array<char, 30> at_once{}, per_byte{};
    feed(READ_REPLY);
    EXPECT_EQ(deliver(at_once), 2);  // the leading CR alone, then the rest
    EXPECT_TRUE(rbuff_empty());

    // Delivery leaves it at 1, and the check in the loop needs 0 until the last byte, the closing
    // LF, is in.
    receive_ok = 0;
    for (char c : READ_REPLY) {
        EXPECT_EQ(receive_ok, 0);
        put_rbuff(static_cast<std::uint8_t>(c));
        sequence_chk(per_byte);
    }
    EXPECT_EQ(receive_ok, 1);
    EXPECT_EQ(std::string(at_once.data()), "0010:8000000000000000");
    // Compares all 30 characters; both buffers started as zeros, so anything written past the
    // payload in one way of feeding but not the other would show.
    EXPECT_EQ(at_once, per_byte);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(cr_receive + lf_receive + data_receive, 0);
}

TEST_F(FrameTest, AnEchoBeforeTheReplyIsDiscardedByteByByte)
{
    std::array<char, 30> buf{};
    feed("TV~F0010R\r" + READ_REPLY);  // the echo's CR and the reply's CR LF
    std::vector<int> steps;
    while (!rbuff_empty()) steps.push_back(read_rbuff_and_trans_to_rwork());
    // The nine characters before the echo's CR are each reported as 8 and thrown away. That CR is
    // taken for the leading one, and the reply's own CR right after it must not break the line.
    EXPECT_EQ(steps, (std::vector<int>{8, 8, 8, 8, 8, 8, 8, 8, 8, LEADING_CR, LINE_COMPLETE}));

    reset_frame();
    feed("noise" + READ_REPLY);
    deliver(buf);
    EXPECT_EQ(std::string(buf.data()), "0010:8000000000000000");
}

TEST_F(FrameTest, BrokenLinesAreDroppedAndTheNextLineIsTaken)
{
    struct Case {
        const char* what;
        std::string line;
    };
    const Case cases[] = {
        // (none ends in CR LF, which would start a line of its own)
        {"CR then another byte", "\rX0010"},
        {"LF inside the payload", "\r\n00\n10"},
        {"CR CR at the end", "\r\n0010\r\r"},
        {"a byte between CR and LF", "\r\n0010\rX"},
        {"a line longer than RWORK", "\r\n" + std::string(200, '7')},
    };
    for (const Case& c : cases) {
        // The state machine alone: the bad line ends in a framing error.
        reset_frame();
        buff_ptr_init();
        std::size_t at = 0;
        bool broken = false;
        for (int i = 0; i < 2000 && !broken; ++i) {
            // The longest line is 202 bytes, more than the ring takes, so it is topped up before
            // each step as the reader makes room.
            at = fill_ring(c.line, at);
            broken = read_rbuff_and_trans_to_rwork() == FRAMING_ERROR;
        }
        EXPECT_TRUE(broken) << c.what;

        // Through sequence_chk: the bad line goes silently, the next one arrives.
        reset_frame();
        buff_ptr_init();
        std::array<char, 30> buf{};
        // The good reply follows the bad line with no gap, so the framing must find its start
        // again without losing the reply's first CR.
        std::string all = c.line + READ_REPLY;
        at = 0;
        for (int i = 0; i < 2000 && receive_ok == 0; ++i) {
            at = fill_ring(all, at);
            sequence_chk(buf);
        }
        EXPECT_EQ(std::string(buf.data(), 21), "0010:8000000000000000") << c.what;
        EXPECT_FALSE(term.saw("ERROR")) << c.what;
    }
}

TEST_F(FrameTest, APayloadLongerThanTheReplyBufferIsCut)
{
    std::array<char, 20> buf{};
    feed("\r\nOK" + std::string(40, 'x') + "\r\n");
    deliver(buf);
    EXPECT_EQ(receive_ok, 1);
    // The payload is 42 characters and the buffer 20. The cut text fills it to the last place with
    // no closing NUL, so the length has to be given here.
    EXPECT_EQ(std::string(buf.data(), buf.size()), "OK" + std::string(18, 'x'));
}

// The framing opens no panel: its notes go to the transfer's front end.
TEST_F(FrameTest, ANulPayloadGivesFiveNotesInOrderAndIsStillDelivered)
{
    std::array<char, 30> buf{};
    // The 7 is needed: without it the string would end at the NUL and hold just CR LF.
    feed(std::string("\r\n\0OK\r\n", 7));
    deliver(buf);
    EXPECT_EQ(receive_ok, 1);
    EXPECT_EQ(notes, (std::vector<std::string>{"return 5 error", "error just after return 5", "trans rwork to mbuff 1",
                                                "trans rwork to mbuff 2", "error in sequence check"}));
    EXPECT_TRUE(term.waits.empty());
    // The NUL is delivered as the first character, so the rest of the payload starts at index 1.
    EXPECT_EQ(std::string(buf.data() + 1, 2), "OK");
}

TEST_F(FrameTest, AnEmptyPayloadGivesOneNote)
{
    std::array<char, 30> buf{};
    // The second CR LF closes the line straight after the first opened it. A payload of no
    // characters still counts as a reply and sets receive_ok, so a caller must look at the text
    // too.
    feed("\r\n\r\n");
    deliver(buf);
    EXPECT_EQ(receive_ok, 1);
    EXPECT_EQ(notes, std::vector<std::string>{"error in sequence check"});
    EXPECT_TRUE(term.waits.empty());
    EXPECT_EQ(buf[0], 0);
}

}  // namespace
