// The clone read: the radio's memory, page by page, into the transfer's
// image. Nothing is taken unless every page of the list has come and the
// check code is right.
#include <array>

#include "clone/transfer.h"
#include "image/backup.h"
#include "image/decode.h"
#include "image/dump.h"
#include "image/layout.h"
#include "serial/frame.h"

namespace cloning {

namespace {

constexpr std::size_t ADDRESS_CHARS = 4;  // the page address, then ':'
constexpr std::size_t DATA_AT = 5;        // then 16 data characters

// Checks a reply and stores its page in the image; else the message.
base::Status take_reply(std::span<const char> reply, image::Image& img, image::PageList& pages)
{
    for (std::size_t i = 0; i < ADDRESS_CHARS; ++i)
        if (serial::to_hex(reply[i]) >= 16) return base::fail("Bad communication!! or Bad Address!! Please retry.");
    for (std::size_t i = DATA_AT; i < DATA_AT + 16; ++i)
        if (serial::to_hex(reply[i]) >= 16) return base::fail("Bad communication!! or Bad Data!! Please retry.");
    if (reply[ADDRESS_CHARS] != ':') return base::fail("Bad communication!! or Bad Format!! Please retry.");
    int add_offset = 0;
    for (std::size_t i = 0; i < ADDRESS_CHARS; ++i) add_offset = add_offset * 16 + serial::to_hex(reply[i]);
    std::array<std::uint8_t, image::PAGE_SIZE> page{};
    for (std::size_t k = 0; k < image::PAGE_SIZE; ++k)
        page[k] = static_cast<std::uint8_t>(16 * serial::to_hex(reply[DATA_AT + 2 * k]) +
                                            serial::to_hex(reply[DATA_AT + 2 * k + 1]));
    // A page that would not lie inside the image is a bad address too.
    if (!pages.store_read_page(img, add_offset, page)) return base::fail("Bad communication!! or Bad Address!! Please retry.");
    return {};
}

}  // namespace

std::optional<image::Decoded> finish_read(Frontend& fe, const image::Image& img, const image::PageList& pages)
{
    image::write_dump(image::Dump::READ_IMAGE, img);
    if (!image::check_code_ok(img)) {
        fe.message("Bad ROM Check Code!!");
        return std::nullopt;
    }
    // A radio that answered some request with another page has left a page
    // of the list unread: decoding would drop its channel without a word.
    if (!pages.every_listed_page_read()) {
        fe.message("Bad communication!! or Bad Address!! Please retry.");
        return std::nullopt;
    }
    image::Decoded d = image::decode_image(img);
    for (const image::Finding& f : d.findings)
        if (f.refused) fe.message(f.text);
    for (const image::Finding& f : d.findings)
        if (!f.refused) fe.message(f.text);
    return d;
}

bool Transfer::start_read()
{
    some_pages_ = false;
    command_ = 'R';
    backup_.clear();
    confirmed_ = fe_.confirm();
    if (!confirmed_) return false;
    pages_.read_last = image::READ_FIXED_PAGES;
    read_count = 0;
    fe_.begin("READ");
    pages_.begin_read(REV_BUFF);
    return begin_read();
}

bool Transfer::start_read(std::span<const std::uint16_t> only)
{
    some_pages_ = true;
    command_ = 'R';
    if (only.empty()) return false;
    confirmed_ = fe_.confirm();
    if (!confirmed_) return false;
    read_count = 0;
    pages_.begin_read_of(REV_BUFF, only);
    fe_.begin("READ");
    return begin_read();
}

bool Transfer::begin_read()
{
    REV_BUFF_WORK.fill(0);
    if (!open_port()) return false;
    standby();
    link_.take_delivery();
    link_.request_next();
    return true;
}

// Progress is drawn only when a reply is taken (the bar and percentage from
// the sixth on, once the list is final); the backup is kept once every page
// has come, before the image is taken.
Step Transfer::on_read_reply()
{
    if (base::Status taken = take_reply(REV_BUFF_WORK, REV_BUFF, pages_); !taken) {
        report(taken.error().text);
        return Step::ENDED;
    }
    ++read_count;
    fe_.read_page(read_count, pages_.read_last);
    if (read_count < pages_.read_last) return Step::GOING;
    // Some pages read back are no image of the radio to keep.
    if (!some_pages_) keep_backup(REV_BUFF, image::BackupKind::READ);
    return fe_.read_done(REV_BUFF, pages_) ? Step::DONE : Step::ENDED;
}

}  // namespace cloning
