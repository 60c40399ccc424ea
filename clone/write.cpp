// The clone write: the channel table and the settings, encoded into the
// write image, sent page by page, each waiting for the radio's "OK".
#include <array>
#include <cstring>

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

constexpr std::size_t REPLY_SIZE = 20;

// The radio's answer to a write request: "" when the page is written,
// else the message.
const char* judge_reply(const std::array<char, REPLY_SIZE>& reply)
{
    if (std::memcmp(reply.data(), "ERROR", 5) == 0) return "Transfer data was bad !! ( Response is \"ERROR\". )";
    if (std::memcmp(reply.data(), "COM ERROR", 9) == 0) return "communication error !! ( Please retry. )";
    if (reply[0] != 'O' || reply[1] != 'K') return "Write Failed ( Response is not \"OK\". )";
    return "";
}

// The write image with its hexadecimal characters, and their dumps.
void build_image(image::Image& SEND_BUFF)
{
    image::build_write_image(SEND_BUFF);
    for (std::size_t i = 0; i < image::IMAGE_SIZE; ++i)
        serial::convert_to_char(SEND_BUFF[i], serial::UPPER_BUFF[i], serial::LOWER_BUFF[i]);
    image::write_dump(image::Dump::WRITE_IMAGE, SEND_BUFF);
    image::write_dump(image::Dump::UPPER, serial::UPPER_BUFF);
    image::write_dump(image::Dump::LOWER, serial::LOWER_BUFF);
}

}  // namespace

bool write_image(Frontend& fe, image::Image& SEND_BUFF)
{
    image::write_last = image::WRITE_FIXED_PAGES;
    serial::write_count = 0;
    if (!fe.confirm()) return false;
    SEND_BUFF = {};
    build_image(SEND_BUFF);
    fe.begin("WRITE");

    bool complete = false;
    std::array<char, REPLY_SIZE> REV_BUFF{};
    {
        TransferPort port(fe.stop_fd());
        if (port.ok()) {
            std::string reason;
            std::string path = image::keep_backup(SEND_BUFF, image::BackupKind::WRITE, reason);
            fe.backup_kept(path, reason);
            send_standby(REV_BUFF);
            serial::receive_ok = 0;
            serial::send_rq = 1;
            for (;;) {
                serial::make_format_s4('W', static_cast<std::int16_t>(image::ACCESS_ADDRESS[static_cast<std::size_t>(serial::write_count)]));
                if (!port.wait(fe.turn_limit_ms())) break;
                serial::sequence_chk(REV_BUFF);
                if (serial::receive_ok == 1) {
                    serial::receive_ok = 0;
                    fe.replied();
                    if (const char* bad = judge_reply(REV_BUFF); *bad) {
                        ui::error_panel(bad);
                        break;
                    }
                    send_standby(REV_BUFF);
                    if (serial::write_count >= image::write_last) {
                        complete = true;
                        break;
                    }
                    serial::send_rq = 1;
                }
                fe.write_page(serial::write_count, image::write_last);
                if (std::string e = port.line_error("Write"); !e.empty()) {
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

void write_all()
{
    ScreenFrontend fe;
    image::Image SEND_BUFF{};
    write_image(fe, SEND_BUFF);
}

}  // namespace cloning
