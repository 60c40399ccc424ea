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

// The radio's answer to a write request: the page is written, or the
// message.
base::Status judge_reply(std::span<const char> reply)
{
    if (std::memcmp(reply.data(), "ERROR", 5) == 0) return base::fail("Transfer data was bad !! ( Response is \"ERROR\". )");
    if (std::memcmp(reply.data(), "COM ERROR", 9) == 0) return base::fail("communication error !! ( Please retry. )");
    if (reply[0] != 'O' || reply[1] != 'K') return base::fail("Write Failed ( Response is not \"OK\". )");
    return {};
}

}  // namespace

bool Transfer::start_write(const channel::Document& doc)
{
    return begin_write(image::build_write_image(doc), nullptr, nullptr);
}

bool Transfer::start_write(const image::Image& write_image, std::span<const std::uint16_t> only,
                           const image::Image* kept)
{
    if (only.empty()) {
        command_ = 'W';
        some_pages_ = true;
        return false;
    }
    return begin_write(write_image, &only, kept);
}

bool Transfer::begin_write(const image::Image& write_image, const std::span<const std::uint16_t>* only,
                           const image::Image* kept)
{
    command_ = 'W';
    some_pages_ = only != nullptr;
    backup_.clear();
    pages_.write_last = image::WRITE_FIXED_PAGES;
    link_.restart_count();
    confirmed_ = fe_.confirm();
    if (!confirmed_) return false;
    // The write image with its hexadecimal characters, and their dumps.
    SEND_BUFF = write_image;
    link_.load_write_image(SEND_BUFF);
    if (write_dumps_) {
        image::write_dump(image::Dump::WRITE_IMAGE, SEND_BUFF);
        image::write_dump(image::Dump::UPPER, link_.upper_buff());
        image::write_dump(image::Dump::LOWER, link_.lower_buff());
    }
    pages_.list_write_pages(SEND_BUFF);
    if (only) pages_.keep_write_pages(*only);
    fe_.begin("WRITE");
    stored_ = 0;
    REV_BUFF_WORK.fill(0);
    if (!open_port()) return false;
    // The backup is kept as soon as the port is open, before the first page
    // changes the radio.
    keep_backup(kept ? *kept : SEND_BUFF, image::BackupKind::WRITE);
    standby();
    link_.take_delivery();
    link_.request_next();
    return true;
}

// The page under way and its fraction are drawn on every turn, also while
// no reply has come (end_turn).
Step Transfer::on_write_reply()
{
    if (base::Status ok = judge_reply(reply()); !ok) {
        report(ok.error().text);
        return Step::ENDED;
    }
    ++stored_;
    return link_.requests_sent() >= pages_.write_last ? Step::DONE : Step::GOING;
}

}  // namespace cloning
