#include "image/dump.h"

#include <algorithm>

#include "os/atomic_write.h"
#include "program/paths.h"
#include "text/format.h"

namespace image {

namespace {

// Rows whose label also carries a number N = (next - first) / 8.
struct LabelRange {
    std::size_t first, last;
};

LabelRange label_range(Dump kind)
{
    if (kind == Dump::UPPER || kind == Dump::LOWER) return {176, 1440};
    return {CHANNEL_BLOCKS, 2032};
}

// The program's text files end their lines as DOS text streams do.
constexpr const char* EOL = "\r\n";

}  // namespace

const char* dump_name(Dump kind)
{
    switch (kind) {
    case Dump::READ_IMAGE: return "buf770r.txt";
    case Dump::WRITE_IMAGE: return "buf770w.txt";
    case Dump::UPPER: return "up.txt";
    case Dump::LOWER: return "low.txt";
    }
    return "dump.txt";
}

std::string dump_text(Dump kind, std::span<const std::uint8_t, IMAGE_SIZE> bytes)
{
    LabelRange range = label_range(kind);
    std::string out;
    out.reserve(IMAGE_SIZE * 4 + 128 * 32);
    out += " 000X :     ";
    for (std::size_t i = 0; i < IMAGE_SIZE; ++i) {
        out += text::format("  %02x", bytes[i]);
        std::size_t next = i + 1;
        if (next % 16 == 0) {
            out += EOL;
            if (next >= range.first && next <= range.last)
                out += text::format(" %03zxX : %03zu#", next / 16, (next - range.first) / 8);
            else
                out += text::format(" %03zxX :     ", next / 16);
        } else if (next % 8 == 0) {
            out += text::format("     %2zx  ", next / 16 + 128);
        }
    }
    return out;
}

void write_dump(Dump kind, std::span<const std::uint8_t, IMAGE_SIZE> bytes)
{
    std::string dir = program::dump_dir();
    if (dir.empty()) return;
    // A dump that cannot be written is skipped; it is only a diagnostic.
    // Whatever has its name (a link planted in a shared folder, a FIFO) is
    // replaced, never followed.
    (void)os::atomic_write(dir + dump_name(kind), dump_text(kind, bytes), {.special = os::Special::replace, .before_replace = {}});
}

void write_dump(Dump kind, std::span<const char, IMAGE_SIZE> chars)
{
    Image codes{};
    std::transform(chars.begin(), chars.end(), codes.begin(),
                   [](char c) { return static_cast<std::uint8_t>(c); });
    write_dump(kind, codes);
}

}  // namespace image
