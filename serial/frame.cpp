/*
 * Builds the frames to send and puts received lines back together. make_format_s4 fills SWORK,
 * taking a write's data from the digits load_write_image prepared. For receiving, sequence_chk
 * moves bytes from the RBUFF ring to RWORK; the cr_receive, lf_receive and data_receive flags hold
 * the place between calls, so a line may come in pieces. A line is CR LF, payload, CR LF, and
 * take_delivery tells once that one was copied out.
 */
#include "serial/frame.h"

#include <algorithm>
#include <utility>

namespace serial {

namespace {

char hex_char(unsigned value)
{
    // The mask lets convert_to_char pass a whole byte for its low digit; 10 + 0x37 is 'A'.
    value &= 0x0F;
    return static_cast<char>(value < 10 ? value + 0x30 : value + 0x37);
}

}  // namespace

void Link::make_format_s4(char rw, std::int16_t ptr)
{
    // Each request sends one frame: send_rq is used up here, and a call without it does nothing.
    if (!send_rq) return;
    ++write_count;
    send_rq = false;
    // Twelve bits give three hex digits after the fixed '0': 300 is 0x12C and goes out as "012C".
    auto page = static_cast<unsigned>(ptr) & 0xFFF;
    const char head[] = {'T', 'V', '~', 'F', '0', hex_char(page / 256), hex_char(page % 256 / 16),
                         hex_char(page % 16), rw};
    std::copy(std::begin(head), std::end(head), SWORK.begin());
    std::uint8_t size = READ_FRAME_SIZE;
    if (rw == 'W') {
        for (unsigned k = 0; k < 8; ++k) {
            std::size_t at = (page + k) % HEX_BUFF_SIZE;
            SWORK[9 + 2 * k] = static_cast<std::uint8_t>(UPPER_BUFF[at]);
            SWORK[10 + 2 * k] = static_cast<std::uint8_t>(LOWER_BUFF[at]);
        }
        SWORK[25] = CR;
        size = WRITE_FRAME_SIZE;
    } else {
        SWORK[9] = CR;
    }
    trans_swork_to_sbuff(std::span<const std::uint8_t>(SWORK.data(), size));
}

std::uint8_t Link::read_1b_rbuff_and_trans_to_rwork()
{
    std::uint8_t b = RBUFF[rbuff_rp];
    rbuff_rp = ring_next(rbuff_rp);
    // The byte leaves the ring even when RWORK has no room for it.
    if (!rwork_full()) RWORK[rwork_wptr++] = b;
    return b;
}

std::uint8_t Link::read_rbuff_and_trans_to_rwork()
{
    if (rbuff_empty()) return RING_EMPTY;

    bool payload = lf_receive || data_receive || cr_receive == 2;
    while (!payload && cr_receive == 1) {
        std::uint8_t b = read_1b_rbuff_and_trans_to_rwork();
        cr_receive = 0;
        if (b == CR) {
            // Repeated CRs collapse into one, so the LF lands at 1 and the payload starts at 2,
            // where trans_rwork_to_mbuff reads it.
            rwork_wptr = 1;
            cr_receive = 1;
            if (rbuff_empty()) return LEADING_CR;
            continue;
        }
        if (b != LF) return FRAMING_ERROR;
        if (rbuff_empty()) {
            lf_receive = true;
            return LEADING_LF;
        }
        payload = true;
    }

    if (!payload) {
        if (RBUFF[rbuff_rp] == CR) {
            cr_receive = 1;
            read_1b_rbuff_and_trans_to_rwork();
            return LEADING_CR;
        }
        rbuff_rp = ring_next(rbuff_rp);
        return DISCARDED;
    }

    while (!rbuff_empty()) {
        // A line longer than RWORK can hold is broken: it is dropped whole.
        if (rwork_full()) return FRAMING_ERROR;
        ++length;
        std::uint8_t b = read_1b_rbuff_and_trans_to_rwork();
        if (b == CR) {
            if (cr_receive == 2) return FRAMING_ERROR;
            // State 2 means the closing CR was read: the next byte must be LF, even if it comes in
            // a later call.
            cr_receive = 2;
            data_receive = false;
            lf_receive = false;
        } else if (b == LF) {
            if (cr_receive != 2) return FRAMING_ERROR;
            cr_receive = 0;
            data_receive = lf_receive = false;
            return LINE_COMPLETE;
        } else if (cr_receive == 2) {
            return FRAMING_ERROR;
        }
    }
    lf_receive = false;
    if (cr_receive == 2) {
        data_receive = false;
        return TRAILING_CR;
    }
    data_receive = true;
    return IN_PAYLOAD;
}

void Link::trans_rwork_to_mbuff(std::uint8_t size, std::span<char> dest)
{
    std::size_t n = std::min<std::size_t>({size, dest.size(), RWORK_SIZE - 2});
    std::copy_n(RWORK.begin() + 2, n, dest.begin());
}

void Link::rwork_init()
{
    RWORK.fill(0);
    rwork_wptr = 0;
}

void Link::sequence_chk(std::span<char> buf)
{
    std::uint8_t step = read_rbuff_and_trans_to_rwork();
    if (step == LINE_COMPLETE) {
        bool nul = RWORK[2] == 0;
        if (nul) {
            notes.emplace_back("return 5 error");
            notes.emplace_back("error just after return 5");
            notes.emplace_back("trans rwork to mbuff 1");
        }
        // length counts the payload and its closing CR LF but not the leading pair: 10 payload
        // bytes give 12, and 12 - 2 are copied.
        trans_rwork_to_mbuff(static_cast<std::uint8_t>(length - 2), buf);
        if (nul) notes.emplace_back("trans rwork to mbuff 2");
        if (buf.empty() || buf[0] == 0) notes.emplace_back("error in sequence check");
        length = 0;
        rwork_init();
        receive_ok = true;
    } else if (step == FRAMING_ERROR) {
        // With the flags cleared, the next call looks for a leading CR again.
        cr_receive = 0;
        lf_receive = data_receive = false;
        length = 0;
        rwork_init();
    }
}

bool Link::take_delivery()
{
    bool delivered = receive_ok;
    receive_ok = false;
    return delivered;
}

std::vector<std::string> Link::take_notes() { return std::exchange(notes, {}); }

void Link::await_reply()
{
    data_receive = false;
    length = 0;
    rwork_init();
}

void Link::load_write_image(std::span<const std::uint8_t> image)
{
    // A short image leaves the digits beyond it as they were; a long one is cut.
    for (std::size_t i = 0; i < image.size() && i < HEX_BUFF_SIZE; ++i)
        convert_to_char(image[i], UPPER_BUFF[i], LOWER_BUFF[i]);
}

void Link::reset_frame()
{
    SWORK.fill(0);
    rwork_init();
    send_rq = receive_ok = lf_receive = data_receive = false;
    cr_receive = length = 0;
    write_count = 0;
    UPPER_BUFF.fill(0);
    LOWER_BUFF.fill(0);
    notes.clear();
}

std::uint8_t to_hex(char data)
{
    if (data >= '0' && data <= '9') return static_cast<std::uint8_t>(data - '0');
    if (data >= 'A' && data <= 'F') return static_cast<std::uint8_t>(data - 'A' + 10);
    // 16 is above any digit's value and marks a wrong character, lower-case letters included.
    return 16;
}

void convert_to_char(std::uint8_t bin, char& up, char& low)
{
    up = hex_char(bin >> 4);
    low = hex_char(bin);
}

}  // namespace serial
