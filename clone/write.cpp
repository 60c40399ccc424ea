// The clone write: the channel table and the settings, encoded into the
// write image, sent page by page, each waiting for the radio's "OK".
#include <array>
#include <cstring>

#include "clone/transfer.h"
#include "image/backup.h"
#include "image/dump.h"
#include "image/decode.h"
#include "image/layout.h"
#include "serial/frame.h"
#include "ui/panels.h"

namespace cloning {

namespace {

constexpr std::size_t REPLY_SIZE = 20;

// Said when a write ends after the radio stored some of its pages.
constexpr const char* PART_WRITTEN = "The radio now holds part of the new table: write it again before use.";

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
void build_image(const channel::Document& doc, image::Image& SEND_BUFF)
{
    SEND_BUFF = image::build_write_image(doc);
    for (std::size_t i = 0; i < image::IMAGE_SIZE; ++i)
        serial::convert_to_char(SEND_BUFF[i], serial::UPPER_BUFF[i], serial::LOWER_BUFF[i]);
    image::write_dump(image::Dump::WRITE_IMAGE, SEND_BUFF);
    image::write_dump(image::Dump::UPPER, serial::UPPER_BUFF);
    image::write_dump(image::Dump::LOWER, serial::LOWER_BUFF);
}

}  // namespace

bool write_image(Frontend& fe, const channel::Document& doc, image::Image& SEND_BUFF, image::PageList& pages)
{
    pages.write_last = image::WRITE_FIXED_PAGES;
    serial::write_count = 0;
    if (!fe.confirm()) return false;
    build_image(doc, SEND_BUFF);
    pages.list_write_pages(SEND_BUFF);
    fe.begin("WRITE");
    std::array<char, REPLY_SIZE> REV_BUFF{};
    int stored = 0;  // pages the radio said "OK" to

    // The backup is kept as soon as the port is open, before the first page
    // changes the radio; the page under way and its fraction are drawn on
    // every turn, also while no reply has come.
    const Procedure write{
        .command = 'W',
        .name = "Write",
        .reply = REV_BUFF,
        .next_page = [&] { return pages.ACCESS_ADDRESS[static_cast<std::size_t>(serial::write_count)]; },
        .on_open = [&] { keep_backup(fe, SEND_BUFF, image::BackupKind::WRITE); },
        .on_reply =
            [&] {
                if (const char* bad = judge_reply(REV_BUFF); *bad) {
                    report(bad);
                    return Step::ENDED;
                }
                ++stored;
                return serial::write_count >= pages.write_last ? Step::DONE : Step::GOING;
            },
        .each_turn = [&] { fe.write_page(serial::write_count, pages.write_last); },
        // The radio keeps what it stored: a mix of the old and the new table.
        .ended_note = [&] { return std::string(stored > 0 ? PART_WRITTEN : ""); },
    };
    return run_transfer(fe, write);
}

}  // namespace cloning
