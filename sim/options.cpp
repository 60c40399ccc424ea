/*
 * Turns the command line into Options, the fault settings among them, and holds the help text. The
 * arguments are read from left to right in one pass, and each option writes straight into the
 * caller's Options, so one that is not given keeps the value it came with. The first bad argument
 * ends the pass with a reason, leaving what was read before it in place.
 */
#include "sim/options.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace sim {

// Goes to stderr after a bad option and to stdout for --help. The defaults it quotes are plain
// text, so they must be changed by hand along with the values they describe.
const char* const USAGE =
    "usage: eep-sim [--image FILE] [--link PATH] [--port DEVICE] [--demo-channels] [--no-pace]\n"
    "               [--turnaround MS] [--latency MS] [--log FILE] [faults]\n"
    "       eep-sim --help\n"
    "Plays the radio in cloning mode at one end of a line; the device the tool opens is the\n"
    "first line printed. On Linux that is a pseudo-terminal made for it, which --link PATH\n"
    "also names, or the serial device of --port DEVICE, one end of a null-modem cable.\n"
    "On Windows it serves the COM port of --port COMn (which it needs), one end of a\n"
    "null-modem pair whose other end the tool opens. A signal or Ctrl-C ends it.\n"
    "Each eep-sim is one radio with a line and a memory of its own: start one per radio,\n"
    "each with its own --image, to try several at once.\n"
    "Both directions are paced at 9600 bit/s (11 bits a byte: start, 8 data, 2 stop) unless\n"
    "--no-pace is given. Replies reach the tool as through a USB serial adapter: the bytes\n"
    "that have arrived are handed over each time its latency timer of --latency MS runs out\n"
    "(default 16), the rest when the line falls quiet after the reply; --latency 0 hands\n"
    "each byte over the moment it has arrived.\n"
    "Faults (N counts requests from 1; for --error-at, --com-error-at and --flip-bit-on-write,\n"
    "write requests):\n"
    "  --lower-hex             read replies in lower-case hexadecimal\n"
    "  --noise TEXT            TEXT before every reply\n"
    "  --echo                  echo every request before its reply\n"
    "  --error-at N            \"ERROR\" for write N\n"
    "  --com-error-at N        \"COM ERROR\" for write N\n"
    "  --ok-suffix TEXT        \"OK\" followed by TEXT\n"
    "  --silent-at N           no reply to request N\n"
    "  --slow-at N[:MS]        the reply to request N a byte every MS ms (default 200)\n"
    "  --wrong-page-at N[:HEX] reply to request N with another page (default the next)\n"
    "  --long-line-at N[:LEN]  a line of LEN bytes, more than 128 (default 150), for request N\n"
    "  --repeat-lock-pages     after the reply for page 40, the lock pages 16 to 40 again, unasked\n"
    "  --lock-bits-past-243    the 12 lock bits after channel 243 sent set\n"
    "  --bad-check-code        page 0 carries a check code other than 0xA5\n"
    "  --hangup-at N           hang up at request N\n"
    "  --flip-bit-on-write N   write N stores one bit other than was sent\n"
    "  --stuck-bit-on-page HEX every write of page HEX stores one bit other than was sent\n";

namespace {

// Takes whole numbers from 0 to 1000000 and leaves out untouched on failure. In base 16 a 0x
// prefix is accepted too, as strtol allows it.
bool number(const char* s, int& out, int base = 10)
{
    if (!s || !*s) return false;
    char* end = nullptr;
    long v = std::strtol(s, &end, base);
    // A character left over refuses "12x". A number too big for long comes back from strtol as its
    // largest value and so fails the upper bound.
    if (*end || v < 0 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

// "N" or "N:M": the count N, and M in the given base when it is there.
bool count_and_value(const std::string& v, int& count, int& value, int base)
{
    // With no colon, substr(0, npos) is the whole text and value keeps its default. In base 16
    // "3:28" gives count 3 and value 40, the count being decimal in either case; "3:" is refused,
    // as its second part is empty.
    auto colon = v.find(':');
    if (!number(v.substr(0, colon).c_str(), count)) return false;
    return colon == std::string::npos || number(v.substr(colon + 1).c_str(), value, base);
}

}  // namespace

// Returns "" or the reason, which the caller prints ahead of the usage text. --help does not end
// the pass, so a bad option after it is still an error.
std::string parse_options(int argc, char** argv, Options& o)
{
    Faults& f = o.faults;
    struct Counted {
        const char* name;
        int* value;
    };
    // The options whose value is one plain decimal number; each entry points at the field it
    // fills, so a new one needs only a line here.
    const Counted counted[] = {
        {"--error-at", &f.error_at},       {"--com-error-at", &f.com_error_at},
        {"--silent-at", &f.silent_at},
        {"--hangup-at", &f.hangup_at},     {"--flip-bit-on-write", &f.flip_bit_on_write},
        {"--turnaround", &o.turnaround_ms}, {"--latency", &o.latency_ms},
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        // Steps i past the value so that the loop does not read it as an option. Whatever follows
        // is taken, even text that starts with dashes: "--image --echo" names a file "--echo".
        auto take = [&](std::string& to) {
            if (!next) return false;
            to = next;
            ++i;
            return true;
        };
        bool ok = true;
        // An empty value passes for --image and --log, and main then treats the option as not
        // given.
        if (a == "--image") ok = take(o.image);
        else if (a == "--link") ok = take(o.link);
        else if (a == "--log") ok = take(o.log);
        else if (a == "--port") ok = take(o.port) && !o.port.empty();
        else if (a == "--noise") ok = take(f.noise) && f.noise.find('\r') == std::string::npos;
        else if (a == "--ok-suffix") ok = take(f.ok_suffix);
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--demo-channels") o.demo_channels = true;
        else if (a == "--no-pace") o.paced = false;
        else if (a == "--lower-hex") f.lower_hex = true;
        else if (a == "--echo") f.echo = true;
        else if (a == "--bad-check-code") f.bad_check_code = true;
        else if (a == "--repeat-lock-pages") f.repeat_lock_pages = true;
        else if (a == "--lock-bits-past-243") f.lock_bits_past_243 = true;
        else if (a == "--wrong-page-at") {
            std::string v;
            ok = take(v) && count_and_value(v, f.wrong_page_at, f.wrong_page, 16);
        } else if (a == "--slow-at") {
            std::string v;
            ok = take(v) && count_and_value(v, f.slow_at, f.slow_byte_ms, 10);
        } else if (a == "--stuck-bit-on-page") {
            // The page is hexadecimal and must be a multiple of 8: "28" is 40 and passes, "2A" is
            // 42 and is refused. A missing value arrives as null, which number() refuses.
            ok = number(next, f.stuck_bit_page, 16) && f.stuck_bit_page % 8 == 0 &&
                 f.stuck_bit_page <= static_cast<int>(image::LAST_PAGE);
            // Stepping on even after a failure does no harm, as the check of ok below returns
            // before i is used again.
            ++i;
        } else if (a == "--long-line-at") {
            std::string v;
            // The length is tested whether it was given or is the default: "2:128" is refused,
            // "2:129" passes.
            ok = take(v) && count_and_value(v, f.long_line_at, f.long_line_length, 10) && f.long_line_length > 128;
        } else {
            bool known = false;
            for (const Counted& c : counted)
                if (a == c.name) {
                    known = true;
                    ok = number(next, *c.value);
                    // The loop runs on after a match, so the names in the table must differ, or i
                    // would step twice for one value.
                    ++i;
                }
            if (!known) return "unknown option " + std::string(a);
        }
        if (!ok) return "bad or missing value for " + std::string(a);
    }
    return "";
}

}  // namespace sim
