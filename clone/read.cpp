// The clone read: the radio's memory, page by page, into the channel table
// and the settings. Nothing of either changes unless every page of the list
// has come and the check code is right.
#include <array>

#include "clone/clone.h"
#include "clone/transfer.h"
#include "image/backup.h"
#include "image/dump.h"
#include "image/decode.h"
#include "image/layout.h"
#include "channel/record.h"
#include "program/state.h"
#include "serial/frame.h"
#include "ui/panels.h"

namespace cloning {

namespace {

constexpr std::size_t REPLY_SIZE = 30;
constexpr std::size_t ADDRESS_CHARS = 4;  // the page address, then ':'
constexpr std::size_t DATA_AT = 5;        // then 16 data characters

// Checks a reply and stores its page in the image; false after its message.
bool take_reply(const std::array<char, REPLY_SIZE>& reply, image::Image& img, image::PageList& pages)
{
    for (std::size_t i = 0; i < ADDRESS_CHARS; ++i)
        if (serial::to_hex(reply[i]) >= 16) {
            ui::error_panel("Bad communication!! or Bad Address!! Please retry.");
            return false;
        }
    for (std::size_t i = DATA_AT; i < DATA_AT + 16; ++i)
        if (serial::to_hex(reply[i]) >= 16) {
            ui::error_panel("Bad communication!! or Bad Data!! Please retry.");
            return false;
        }
    if (reply[ADDRESS_CHARS] != ':') {
        ui::error_panel("Bad communication!! or Bad Format!! Please retry.");
        return false;
    }
    int add_offset = 0;
    for (std::size_t i = 0; i < ADDRESS_CHARS; ++i) add_offset = add_offset * 16 + serial::to_hex(reply[i]);
    std::array<std::uint8_t, image::PAGE_SIZE> page{};
    for (std::size_t k = 0; k < image::PAGE_SIZE; ++k)
        page[k] = static_cast<std::uint8_t>(16 * serial::to_hex(reply[DATA_AT + 2 * k]) +
                                            serial::to_hex(reply[DATA_AT + 2 * k + 1]));
    // A page that would not lie inside the image is a bad address too.
    if (!pages.store_read_page(img, add_offset, page)) {
        ui::error_panel("Bad communication!! or Bad Address!! Please retry.");
        return false;
    }
    return true;
}

}  // namespace

bool finish_read(const image::Image& img, const image::PageList& pages)
{
    image::write_dump(image::Dump::READ_IMAGE, img);
    if (!image::check_code_ok(img)) {
        ui::error_panel("Bad ROM Check Code!!");
        return false;
    }
    // A radio that answered some request with another page has left a page
    // of the list unread: decoding would drop its channel without a word.
    if (!pages.every_listed_page_read()) {
        ui::error_panel("Bad communication!! or Bad Address!! Please retry.");
        return false;
    }
    image::Decoded d = image::decode_image(img);
    for (const image::Finding& f : d.findings)
        if (f.refused) ui::error_panel(f.text);
    channel::channel_list = d.document.channels;
    std::int16_t com_port = program::settings.com_port;
    program::settings = d.document.settings;
    program::settings.com_port = com_port;
    return true;
}

bool read_image(Frontend& fe, image::Image& REV_BUFF)
{
    if (!fe.confirm()) return false;
    image::PageList pages;
    pages.read_last = image::READ_FIXED_PAGES;
    read_count = 0;
    fe.begin("READ");
    pages.begin_read(REV_BUFF);
    std::array<char, REPLY_SIZE> REV_BUFF_WORK{};

    // Progress is drawn only when a reply is taken (the bar and percentage
    // from the sixth on, once the list is final); the backup is kept once
    // every page has come, before the image is taken.
    const Procedure read{
        .command = 'R',
        .name = "Read",
        .reply = REV_BUFF_WORK,
        .next_page = [&] { return pages.ACCESS_ADDRESS[read_count]; },
        .on_open = {},
        .on_reply =
            [&] {
                if (!take_reply(REV_BUFF_WORK, REV_BUFF, pages)) return Step::ENDED;
                ++read_count;
                fe.read_page(read_count, pages.read_last);
                if (read_count < pages.read_last) return Step::GOING;
                keep_backup(fe, REV_BUFF, image::BackupKind::READ);
                return fe.read_done(REV_BUFF, pages) ? Step::DONE : Step::ENDED;
            },
        .each_turn = {},
        .ended_note = {},
    };
    return run_transfer(fe, read);
}

}  // namespace cloning
