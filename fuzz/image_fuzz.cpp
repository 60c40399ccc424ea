// A read from a hostile radio: any sequence of replies, each an offset and
// eight bytes, then the decoding of whatever image they built. The page list
// stays within its table and inside the image, lists each channel page at
// most once, and every record that comes out keeps the record layout.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "app/reset_all.h"
#include "channel/record.h"
#include "fuzz_terminal.h"
#include "image/decode.h"
#include "image/layout.h"
#include "program/state.h"

static void check(bool ok)
{
    if (!ok) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::AnswerEveryKey term;
    app::reset_all();

    image::Image img;
    image::PageList pages;
    pages.begin_read(img);
    for (std::size_t i = 0; i + 10 <= size; i += 10) {
        int offset = (data[i] << 8 | data[i + 1]) - 0x100;  // negative offsets too
        std::array<std::uint8_t, 8> bytes;
        std::copy(data + i + 2, data + i + 10, bytes.begin());
        pages.store_read_page(img, offset, bytes);
        check(pages.read_last <= 7 + 244);
    }
    std::set<std::uint16_t> seen;
    for (int k = 0; k < pages.read_last; ++k) {
        std::uint16_t page = pages.ACCESS_ADDRESS[static_cast<std::size_t>(k)];
        check(page % 8 == 0 && page <= image::LAST_PAGE);
        if (k >= 7) check(seen.insert(page).second && page >= image::CHANNEL_BLOCKS);
    }

    if (size > 0 && (data[0] & 1)) img[0] = image::CHECK_CODE;
    if (!image::check_code_ok(img)) return 0;
    image::Decoded d = image::decode_image(img);
    for (int n = 0; n < channel::CHANNELS; ++n) {
        const std::string& r = d.document.channels[static_cast<std::size_t>(n)];
        check(r.size() == 62 || r.size() == 63);
        for (std::size_t c : {8, 20, 31, 39, 47, 55}) check(r[c] == channel::BAR);
        check(r.find('?') == std::string::npos);  // no text from outside the tables
    }
    return 0;
}
