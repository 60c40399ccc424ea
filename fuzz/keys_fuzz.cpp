// The key decoder: any bytes from a terminal, in any pieces, end in keys and
// never in a pending state that waits for ever; a mouse key always comes
// with an event on a cell.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/keys.h"

namespace {

void take_keys(ui::KeyDecoder& d)
{
    while (d.has_key()) {
        ui::Key k = d.pop();
        if (k == ui::key::MOUSE && (k.mouse.row < 0 || k.mouse.col < 0)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ui::KeyDecoder d(size > 0 && (data[0] & 1));
    long now = 0;
    std::size_t i = 1;
    while (i < size) {
        std::size_t n = 1 + data[i] % 7;
        ++i;
        std::string_view piece(reinterpret_cast<const char*>(data + i), std::min(n, size - i));
        d.feed(piece, now);
        i += piece.size();
        now += 3;
        take_keys(d);
    }
    d.tick(now + ui::KeyDecoder::ESC_DELAY_MS);
    take_keys(d);
    if (d.timeout_ms(now + 1000) != -1) std::abort();
    return 0;
}
