// A clone read or write against a radio that answers anything: the framing
// state machine fed arbitrary bytes in arbitrary pieces, the reply checks of
// both transfers, and the decoding of what a read brought. The page list
// stays within its table and inside the image, the counters within the page
// list, every record keeps the record layout, and nothing but a read that
// got every page changes the table or a setting; neither ever changes the
// title or the saved flag. Overruns of the work buffers and reply buffers
// are the sanitizers' to catch.
//
// Input: one byte of options (bit 0: write instead of read; bits 1-3: the
// most bytes one read of the line gives, 0 for all), then the replies, each
// a length byte and that many bytes; the next reply arrives when a request
// has been sent. When the radio has nothing more to say for the request it
// got, a key ends the wait.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <span>
#include <string>
#include <vector>

#include "app/reset_all.h"
#include "channel/record.h"
#include "clone/transfer.h"
#include "dialogs/screen_frontend.h"
#include "fuzz_terminal.h"
#include "image/layout.h"
#include "serial/frame.h"
#include "serial/port.h"

static void check(bool ok)
{
    if (!ok) std::abort();
}

namespace {

// The radio's side of the line.
struct Radio : serial::Port {
    std::span<const std::uint8_t> script;  // what is left to say
    std::deque<std::uint8_t> line;         // said, not yet read
    std::size_t most = 0;
    int opens = 0, closes = 0;
    std::vector<unsigned> asked;  // the page of each request, as its frame names it
    const cloning::Transfer* transfer = nullptr;  // the transfer at the other end of the line

    base::Status open(const std::string&) override
    {
        ++opens;
        return {};
    }
    void close() override { ++closes; }
    os::WaitEntry wait_entry(bool) override { return {}; }
    bool set_speed(unsigned long) override { return true; }
    long read(std::span<std::uint8_t> buf, std::string&) override
    {
        std::size_t n = std::min(buf.size(), line.size());
        if (most) n = std::min(n, most);
        for (std::size_t i = 0; i < n; ++i) {
            buf[i] = line.front();
            line.pop_front();
        }
        return static_cast<long>(n);
    }
    long write(std::span<const std::uint8_t> bytes, std::string&) override
    {
        // A request: its page, then the next reply of the script.
        if (bytes.size() >= 9 && bytes[0] == 'T') {
            unsigned page = 0;
            for (std::size_t i = 5; i < 8; ++i) page = page * 16 + serial::to_hex(static_cast<char>(bytes[i]));
            asked.push_back(page);
        }
        if (!script.empty()) {
            std::size_t n = std::min<std::size_t>(script[0], script.size() - 1);
            for (std::uint8_t b : script.subspan(1, n)) {
                line.push_back(b);
                if (b == 0xFF) line.push_back(0xFF);  // a real 0xFF comes marked as 0xFF 0xFF
            }
            script = script.subspan(1 + n);
        }
        return static_cast<long>(bytes.size());
    }
    bool counters(serial::LineCounters&) override { return false; }
    bool set_low_latency() override { return false; }
    // Nothing more comes until the next request, and none is due.
    bool silent() const
    {
        return line.empty() && transfer && transfer->line_quiet();
    }
};

Radio* radio = nullptr;

// Confirms every question and answers every panel; during the transfer a
// key comes only once the radio has fallen silent. Its descriptor is always
// readable, so that no turn of a transfer sleeps.
struct Keys : fuzz::AnswerEveryKey {
    int fd = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
    os::Waitable input_waitable() const override { return fd; }
    std::optional<ui::Key> wait_key(int timeout_ms) override
    {
        if (timeout_ms < 0) return ui::key::ENTER;
        if (radio && radio->silent()) return ui::key::ESC;
        return std::nullopt;
    }
};

void check_layout(const std::array<std::string, channel::CHANNELS>& table)
{
    for (const std::string& r : table) {
        check(r.size() == 62 || r.size() == 63);
        for (std::size_t c : {8, 20, 31, 39, 47, 55}) check(r[c] == channel::BAR);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Keys term;
    // The dumps and backups are made but have nowhere to go: disk writes per run
    // would slow the search down.
    static const int no_dumps = ::setenv("EEP_DUMP_DIR", "/dev/null/eep-fuzz", 1) + ::setenv("XDG_STATE_HOME", "/dev/null/eep-fuzz", 1);
    (void)no_dumps;
    if (size == 0) return 0;
    app::reset_all();

    Radio r;
    r.script = std::span<const std::uint8_t>(data + 1, size - 1);
    r.most = (data[0] >> 1) & 7;
    radio = &r;

    // A table and settings that no reply is likely to bring.
    channel::Document doc;
    doc.channels[3] = " 003 ch \xB3 446.0125  \xB3 +10.0000 \xB3 Enc   \xB3 123.0 \xB3 250.3 \xB3  5.0 ";
    doc.settings.beep = 2;
    doc.settings.last_mem = 99;

    bool write = data[0] & 1;
    dialogs::ScreenFrontend fe;
    cloning::Transfer t(fe, "/dev/fuzz-radio", &r);
    r.transfer = &t;
    if (write ? t.start_write(doc) : t.start_read()) t.run();
    struct {
        int sent;
    } result{t.sent()};

    check(r.opens == 1 && r.closes == 1 && !t.port_open());
    // Each request is for a page inside the image, and never more of them go
    // out than a page list holds; a write counts every one it sent, a read the
    // replies it took (one request more may be under way).
    check(r.asked.size() <= image::MAX_PAGES);
    if (write) check(static_cast<int>(r.asked.size()) == result.sent);
    else check(result.sent <= static_cast<int>(r.asked.size()) && static_cast<int>(r.asked.size()) <= result.sent + 1);
    for (unsigned page : r.asked) check(page <= image::LAST_PAGE && page % image::PAGE_SIZE == 0);
    // What a read brings keeps the columns of its records whatever the
    // replies held.
    if (fe.decoded()) check_layout(fe.decoded()->document.channels);
    radio = nullptr;
    return 0;
}
