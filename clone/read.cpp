// The clone read: the radio's memory, page by page, into the channel table
// and the settings. Nothing of either changes unless every page of the list
// has come and the check code is right.
#include <array>

#include "clone/clone.h"
#include "clone/progress.h"
#include "clone/screen_frontend.h"
#include "clone/transfer.h"
#include "image/backup.h"
#include "image/dump.h"
#include "image/layout.h"
#include "serial/frame.h"
#include "ui/panels.h"
#include "ui/terminal.h"

namespace cloning {

namespace {

constexpr std::size_t REPLY_SIZE = 30;
constexpr std::size_t ADDRESS_CHARS = 4;  // the page address, then ':'
constexpr std::size_t DATA_AT = 5;        // then 16 data characters

enum class Outcome { NEXT, DONE, FAILED };

// Checks a reply and stores its page in the image.
Outcome take_reply(const std::array<char, REPLY_SIZE>& reply, image::Image& img)
{
    for (std::size_t i = 0; i < ADDRESS_CHARS; ++i)
        if (serial::to_hex(reply[i]) >= 16) {
            ui::error_panel("Bad communication!! or Bad Address!! Please retry.");
            return Outcome::FAILED;
        }
    for (std::size_t i = DATA_AT; i < DATA_AT + 16; ++i)
        if (serial::to_hex(reply[i]) >= 16) {
            ui::error_panel("Bad communication!! or Bad Data!! Please retry.");
            return Outcome::FAILED;
        }
    if (reply[ADDRESS_CHARS] != ':') {
        ui::error_panel("Bad communication!! or Bad Format!! Please retry.");
        return Outcome::FAILED;
    }
    int add_offset = 0;
    for (std::size_t i = 0; i < ADDRESS_CHARS; ++i) add_offset = add_offset * 16 + serial::to_hex(reply[i]);
    std::array<std::uint8_t, image::PAGE_SIZE> page{};
    for (std::size_t k = 0; k < image::PAGE_SIZE; ++k)
        page[k] = static_cast<std::uint8_t>(16 * serial::to_hex(reply[DATA_AT + 2 * k]) +
                                            serial::to_hex(reply[DATA_AT + 2 * k + 1]));
    // A page that would not lie inside the image is a bad address too.
    if (!image::store_read_page(img, add_offset, page)) {
        ui::error_panel("Bad communication!! or Bad Address!! Please retry.");
        return Outcome::FAILED;
    }
    return Outcome::NEXT;
}

}  // namespace

bool finish_read(const image::Image& img)
{
    image::write_dump(image::Dump::READ_IMAGE, img);
    if (!image::check_code_ok(img)) {
        ui::error_panel("Bad ROM Check Code!!");
        return false;
    }
    // A radio that answered some request with another page has left a page
    // of the list unread: decoding would drop its channel without a word.
    if (!image::every_listed_page_read()) {
        ui::error_panel("Bad communication!! or Bad Address!! Please retry.");
        return false;
    }
    image::decode_read_image(img);
    return true;
}

bool read_image(Frontend& fe, image::Image& REV_BUFF)
{
    if (!fe.confirm()) return false;
    image::read_last = image::READ_FIXED_PAGES;
    read_count = 0;
    fe.begin("READ");

    bool complete = false;
    image::begin_read(REV_BUFF);
    std::array<char, REPLY_SIZE> REV_BUFF_WORK{};
    {
        TransferPort port(fe.stop_fd());
        if (port.ok()) {
            read_standby(REV_BUFF_WORK);
            serial::receive_ok = 0;
            serial::send_rq = 1;
            for (;;) {
                serial::make_format_s4('R', static_cast<std::int16_t>(image::ACCESS_ADDRESS[read_count]));
                if (!port.wait(fe.turn_limit_ms())) break;
                serial::sequence_chk(REV_BUFF_WORK);
                if (serial::receive_ok == 1) {
                    serial::receive_ok = 0;
                    fe.replied();
                    if (take_reply(REV_BUFF_WORK, REV_BUFF) == Outcome::FAILED) break;
                    ++read_count;
                    fe.read_page(read_count, image::read_last);
                    if (read_count >= image::read_last) {
                        std::string reason;
                        std::string path = image::keep_backup(REV_BUFF, image::BackupKind::READ, reason);
                        fe.backup_kept(path, reason);
                        complete = fe.read_done(REV_BUFF);
                        break;
                    }
                    read_standby(REV_BUFF_WORK);
                    serial::send_rq = 1;
                }
                if (std::string e = port.line_error("Read"); !e.empty()) {
                    ui::error_panel(e);
                    break;
                }
                if (fe.stop(port)) break;
            }
        }
        fe.end();
    }
    return complete;
}

void read_all()
{
    ScreenFrontend fe;
    image::Image REV_BUFF{};
    read_image(fe, REV_BUFF);
}

}  // namespace cloning
