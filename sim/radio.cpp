/*
 * Turns the bytes of the line into reply lines and memory changes. take() gathers bytes up to a
 * carriage return and hands the frame to answer(), which counts and logs it, then tries the faults
 * in a fixed order before the plain read or write. The counters go up first, so they start at 1
 * and a fault number of 0 never matches. Two builders make start memories, the demo one laid over
 * the factory one.
 */
#include "sim/radio.h"

#include <cctype>

#include "channel/document.h"
#include "channel/record.h"
#include "image/decode.h"
#include "image/layout.h"
#include "text/format.h"

namespace sim {

namespace {

constexpr std::size_t MAX_REQUEST = 64;

int hex_value(char c)
{
    // Lower-case digits are refused, so a request using them is malformed, although replies can be
    // sent in lower case.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string hex_bytes(const std::uint8_t* p, std::size_t n, bool lower)
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += text::format(lower ? "%02x" : "%02X", p[i]);
    return s;
}

// Each line brings both its CR LF pairs, so "OK" goes out as 6 bytes.
std::string line(const std::string& payload) { return "\r\n" + payload + "\r\n"; }

// The page address of a request "TV~F0aaaX...", -1 when it is malformed.
int page_of(const std::string& req)
{
    if (req.size() < 9 || req.compare(0, 5, "TV~F0") != 0) return -1;
    int page = 0;
    for (int i = 5; i < 8; ++i) {
        int v = hex_value(req[static_cast<std::size_t>(i)]);
        if (v < 0) return -1;
        page = page * 16 + v;
    }
    // "TV~F0010R" gives 0x010, or 16, which passes; 0x011 is no multiple of 8 and fails. The write
    // below copies to this address unchecked, so the bound must hold here.
    if (page % 8 != 0 || page > static_cast<int>(image::LAST_PAGE)) return -1;
    return page;
}

}  // namespace

std::optional<Answer> Radio::take(std::uint8_t byte)
{
    if (byte != '\r') {
        // Bytes past the limit are dropped until the carriage return, which keeps the buffer
        // bounded.
        if (line_.size() < MAX_REQUEST) line_ += static_cast<char>(byte);
        return std::nullopt;
    }
    // Whatever came before the frame's start is not part of it.
    std::string request = line_;
    line_.clear();
    // The last start mark wins, so a frame begun again replaces its broken beginning. A bare
    // carriage return still counts as a request and gets "ERROR".
    if (auto at = request.rfind("TV~"); at != std::string::npos) request.erase(0, at);
    return answer(request);
}

Answer Radio::answer(const std::string& request)
{
    ++requests;
    // 9 characters of header and 16 hexadecimal digits, two for each of 8 bytes.
    const bool is_write = request.size() == 25 && request[8] == 'W';
    const bool is_read = request.size() == 9 && request[8] == 'R';
    if (is_write) ++writes;
    int page = page_of(request);
    // A malformed address is logged as FFF, which no valid page can be, not being a multiple of 8.
    log += text::format("%c %03X\n", is_write ? 'W' : is_read ? 'R' : '?', page < 0 ? 0xFFF : page);

    Answer a;
    const Faults& f = faults;
    if (f.hangup_at == requests) {
        a.hangup = true;
        return a;
    }
    if (f.silent_at == requests) return a;
    if (f.slow_at == requests) a.byte_gap_ms = f.slow_byte_ms;
    std::string prefix = (f.echo ? request + "\r" : "") + f.noise;

    if (page < 0 || (!is_read && !is_write)) {
        a.reply = prefix + line("ERROR");
        return a;
    }
    // Comes before the write branch, so a write answered this way stores nothing.
    if (f.long_line_at == requests) {
        a.reply = prefix + line(std::string(static_cast<std::size_t>(f.long_line_length), '0'));
        return a;
    }
    if (is_read) {
        int from = page;
        // The next page wraps round: 0x7F8 + 8 is 0x800, which becomes page 0.
        if (f.wrong_page_at == requests) from = f.wrong_page >= 0 ? f.wrong_page : (page + 8) % 0x800;
        // The faults below alter a copy, so they spoil the reply and leave the memory as it was.
        image::Image sent = memory;
        if (f.bad_check_code) sent[image::CHECK_CODE_OFFSET] = 0x5A;
        if (f.lock_bits_past_243) {
            // Bits 3 to 0 of lock byte 30 and all of byte 31 belong to no channel.
            sent[image::LOCK_AREA_OFFSET + 30] |= 0x0F;
            sent[image::LOCK_AREA_OFFSET + 31] = 0xFF;
        }
        auto page_line = [&](int at) {
            std::string payload = text::format(f.lower_hex ? "%04x:" : "%04X:", at);
            // A wrong page set by option may lie outside the memory; it gets zeros instead of a
            // read past the end.
            if (at >= 0 && at <= static_cast<int>(image::LAST_PAGE))
                payload += hex_bytes(sent.data() + at, image::PAGE_SIZE, f.lower_hex);
            else
                payload += std::string(16, '0');
            return line(payload);
        };
        a.reply = prefix + page_line(from);
        // Unasked, the whole lock area again: each line answers a later request early.
        if (f.repeat_lock_pages && from == static_cast<int>(image::LOCK_PAGE_LAST))
            for (auto at = image::LOCK_AREA_OFFSET; at <= image::LOCK_PAGE_LAST; at += image::PAGE_SIZE)
                a.reply += page_line(static_cast<int>(at));
        return a;
    }

    // Reads have returned by now, so only a write can match its own count here.
    if (f.error_at == writes) {
        a.reply = prefix + line("ERROR");
        return a;
    }
    if (f.com_error_at == writes) {
        a.reply = prefix + line("COM ERROR");
        return a;
    }
    std::uint8_t bytes[image::PAGE_SIZE];
    for (std::size_t k = 0; k < image::PAGE_SIZE; ++k) {
        // Byte 0 is at characters 9 and 10, byte 7 at 23 and 24. All are decoded before the copy,
        // so one bad digit leaves the memory untouched.
        int hi = hex_value(request[9 + 2 * k]), lo = hex_value(request[10 + 2 * k]);
        if (hi < 0 || lo < 0) {
            a.reply = prefix + line("COM ERROR");
            return a;
        }
        bytes[k] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    // The reply is still "OK"; only reading the page back shows the changed bit.
    if (f.flip_bit_on_write == writes || f.stuck_bit_page == page) bytes[0] ^= 0x01;
    std::copy(std::begin(bytes), std::end(bytes), memory.begin() + page);
    a.stored = true;
    a.reply = prefix + line("OK" + f.ok_suffix);
    return a;
}

image::Image factory_memory()
{
    image::Image m{};
    m[image::CHECK_CODE_OFFSET] = image::CHECK_CODE;
    // IF 21.7 MHz, lower heterodyne; the user block at its start values.
    m[image::FACTORY_BLOCK + 1] = 0x21;
    m[image::FACTORY_BLOCK + 2] = 0x70;
    return m;
}

image::Image demo_memory()
{
    struct Demo {
        int number;
        const char* freq;
        int freq_select;
        const char* offset;
        int shift_select, ctcss_select, tsq, enc, step_select;
    };
    static const Demo demo[] = {
        {0, "446.00", 1, "00.000", 1, 1, 8, 8, 1},  {1, "433.50", 1, "00.000", 1, 1, 8, 8, 1},
        {2, "439.12", 3, "07.600", 2, 3, 13, 13, 3}, {3, "462.56", 2, "05.000", 3, 2, 8, 20, 3},
        {10, "451.00", 1, "05.000", 3, 3, 14, 14, 1},
    };
    channel::Document table;
    for (const Demo& d : demo) {
        channel::Fields f;
        f.freq = d.freq;
        f.freq_select = d.freq_select;
        f.offset = d.offset;
        f.shift_select = d.shift_select;
        f.ctcss_select = d.ctcss_select;
        f.tsq_select = d.tsq;
        f.enc_select = d.enc;
        f.step_select = d.step_select;
        table.channels[static_cast<std::size_t>(d.number)] = channel::merge_channel(d.number, f);
    }
    image::Image built = image::build_write_image(table);
    image::Image m = factory_memory();
    // Only the span from the lock area up to the user block, and the channel blocks to the end,
    // come from the built image; the other bytes stay as factory_memory() set them.
    std::copy(built.begin() + image::LOCK_AREA_OFFSET, built.begin() + image::USER_BLOCK, m.begin() + image::LOCK_AREA_OFFSET);
    std::copy(built.begin() + image::CHANNEL_BLOCKS, built.end(), m.begin() + image::CHANNEL_BLOCKS);
    return m;
}

}  // namespace sim
