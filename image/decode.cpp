/*
 * Turns a read image into a document and a document back into an image. Both directions walk the
 * channel table block by block. Decoding collects what it refuses as findings instead of stopping,
 * and keeps the image in the document, where encoding later finds the radio's own bytes for an IF
 * frequency without a code.
 */
#include "image/decode.h"

#include <algorithm>

#include "image/channel_block.h"
#include "image/settings_block.h"
#include "text/format.h"

namespace image {

Decoded decode_image(const Image& img)
{
    Decoded d;
    d.document.radio_image = img;
    d.document.settings_from = channel::SettingsFrom::RADIO;
    if (!system_information_rev_data_read(settings_place(img), d.document.settings))
        d.findings.push_back({-1, 0, BAD_IF_FREQUENCY});
    // last_mem counts from 1, so 1 to 244 pass, while 0 or 245 is reported; the value stays as
    // read, hence refused is false.
    if (int mem = d.document.settings.last_mem - 1; mem < 0 || mem >= CHANNEL_COUNT)
        d.findings.push_back({-1, 0,
                              text::format("Starting memory number %d is no channel of the radio (0 to 243): "
                                         "a saved file keeps 243",
                                         mem),
                              false});
    for (int n = 0; n < CHANNEL_COUNT; ++n) {
        std::string& record = d.document.channels[static_cast<std::size_t>(n)];
        if (int error = channel_rev_data_read(n, channel_block(img, n), record)) {
            d.findings.push_back({n, error, block_error_text(n, error)});
            // An error leaves record untouched, so it is blanked here and not counted in taken.
            record = channel::blank_record(n);
        } else if (!channel::is_blank_record(record)) {
            ++d.taken;
        }
    }
    return d;
}

Image build_write_image(const channel::Document& doc)
{
    Image img{};
    PageList pages;
    system_information_data_set(doc.settings, settings_place(img),
                                doc.radio_image ? &*doc.radio_image : nullptr);
    for (int n = 0; n < CHANNEL_COUNT; ++n) {
        const std::string& record = doc.channels[static_cast<std::size_t>(n)];
        channel_send_data_set(record, channel_block(img, n));
        // Channel 10, for example, sets bit 5 of lock byte 1, image offset 17.
        if (!channel::is_blank_record(record)) pages.set_lock_bit(static_cast<std::int16_t>(n));
    }
    std::copy(pages.lock_area.begin(), pages.lock_area.end(),
              img.begin() + static_cast<std::ptrdiff_t>(LOCK_AREA_OFFSET));
    return img;
}

}  // namespace image
