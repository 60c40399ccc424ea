// The clone write: a document encoded into the write image, sent page by
// page, each waiting for the radio's "OK".
#include <array>
#include <cstring>

#include "clone/transfer.h"
#include "image/backup.h"
#include "image/decode.h"
#include "image/dump.h"
#include "image/layout.h"
#include "serial/frame.h"

namespace cloning {

namespace {

// The radio's answer to a write request: "" when the page is written,
// else the message.
const char* judge_reply(std::span<const char> reply)
{
    if (std::memcmp(reply.data(), "ERROR", 5) == 0) return "Transfer data was bad !! ( Response is \"ERROR\". )";
    if (std::memcmp(reply.data(), "COM ERROR", 9) == 0) return "communication error !! ( Please retry. )";
    if (reply[0] != 'O' || reply[1] != 'K') return "Write Failed ( Response is not \"OK\". )";
    return "";
}

}  // namespace

bool Transfer::start_write(const channel::Document& doc) { return begin_write(doc, nullptr, nullptr); }

bool Transfer::start_write(const channel::Document& doc, std::span<const std::uint16_t> only,
                           const image::Image* kept)
{
    if (only.empty()) {
        command_ = 'W';
        some_pages_ = true;
        return false;
    }
    return begin_write(doc, &only, kept);
}

bool Transfer::begin_write(const channel::Document& doc, const std::span<const std::uint16_t>* only,
                           const image::Image* kept)
{
    command_ = 'W';
    some_pages_ = only != nullptr;
    backup_.clear();
    pages.write_last = image::WRITE_FIXED_PAGES;
    link.write_count = 0;
    confirmed_ = fe_.confirm();
    if (!confirmed_) return false;
    // The write image with its hexadecimal characters, and their dumps.
    SEND_BUFF = image::build_write_image(doc);
    for (std::size_t i = 0; i < image::IMAGE_SIZE; ++i)
        serial::convert_to_char(SEND_BUFF[i], link.UPPER_BUFF[i], link.LOWER_BUFF[i]);
    image::write_dump(image::Dump::WRITE_IMAGE, SEND_BUFF);
    image::write_dump(image::Dump::UPPER, link.UPPER_BUFF);
    image::write_dump(image::Dump::LOWER, link.LOWER_BUFF);
    pages.list_write_pages(SEND_BUFF);
    if (only) pages.keep_write_pages(*only);
    fe_.begin("WRITE");
    stored_ = 0;
    REV_BUFF_WORK.fill(0);
    if (!open_port()) return false;
    // The backup is kept as soon as the port is open, before the first page
    // changes the radio.
    keep_backup(kept ? *kept : SEND_BUFF, image::BackupKind::WRITE);
    standby();
    link.receive_ok = 0;
    link.send_rq = 1;
    return true;
}

// The page under way and its fraction are drawn on every turn, also while
// no reply has come (end_turn).
Step Transfer::on_write_reply()
{
    if (const char* bad = judge_reply(reply()); *bad) {
        report(bad);
        return Step::ENDED;
    }
    ++stored_;
    return link.write_count >= pages.write_last ? Step::DONE : Step::GOING;
}

}  // namespace cloning
