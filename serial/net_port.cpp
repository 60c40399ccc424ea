/*
 * Drives a TCP connection as a serial port, through a state machine that a caller's loop steps
 * without blocking on the socket. An opening goes from CONNECTING through OPTION, SETTINGS and
 * REST for RFC 2217, or through SETTLE for a raw port, to OPEN; AGAIN is the pause before a second
 * try. The caller asks opening_wait what to wait for and hands the events to opening_step, until
 * opening() is false or a step fails; open() is that loop ready made. Outgoing bytes collect in
 * the telnet client's out buffer, which flush empties as far as the socket allows. Incoming data
 * goes through take into pending_, from which read serves the driver.
 */
#include "serial/net_port.h"

#include <algorithm>
#include <cstring>

namespace serial {

using namespace telnet;

namespace {

constexpr std::uint8_t PARITY_NONE = 1, STOP_TWO = 2;
constexpr std::uint8_t NO_FLOW_CONTROL = 1, DTR_ON = 8, RTS_OFF = 12;
constexpr std::uint8_t PURGE_RECEIVED = 1;
// The settings the opening asks for, and the line's own among them.
constexpr std::uint32_t ALL_SETTINGS = 1u << SET_BAUDRATE | 1u << SET_DATASIZE | 1u << SET_PARITY |
                                       1u << SET_STOPSIZE | 1u << SET_CONTROL | 1u << SET_LINESTATE_MASK |
                                       1u << SET_MODEMSTATE_MASK | 1u << PURGE_DATA;
// Each command code is a bit number, so the masks from acked() and wrong() can be tested for a
// whole group at once.
constexpr std::uint32_t LINE_SETTINGS = 1u << SET_BAUDRATE | 1u << SET_DATASIZE | 1u << SET_PARITY | 1u << SET_STOPSIZE;
// The most one receive of the opening takes.
constexpr std::size_t OPENING_READ = 512;

std::string error_reason(int err) { return os::socket_error_text(err) + "."; }

}  // namespace

NetPort::~NetPort() { close(); }

int NetPort::ms_left(Clock::time_point end) const
{
    // Rounded up: with 0.4 ms left the wait is 1 ms. Rounding down would give 0 and make the loop
    // spin until the deadline.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(end - clock_()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

base::Status NetPort::fail(std::string reason, int code)
{
    // close() clears reason_, which callers pass in; the text survives because the parameter is a
    // copy.
    close();
    return base::fail(std::move(reason), code);
}

void NetPort::drop_connection()
{
    // The address list, the try count and the connect time-out stay, as closed_at_once needs them
    // for the second try. The telnet client is replaced so that no answer from the old connection
    // counts for the new one.
    sock_ = os::Socket{};
    pending_.clear();
    telnet_ = TelnetClient{};
}

void NetPort::close()
{
    drop_connection();
    phase_ = Phase::CLOSED;
    addrs_.clear();
    next_addr_ = 0;
    reason_.clear();
    tries_ = 0;
    speed_ = 0;
}

base::Status NetPort::begin_open(const std::string& device)
{
    close();
    NetAddress a;
    if (std::string why = parse_net_address(device, a); !why.empty()) return base::fail(why + ".");
    base::Result<std::vector<os::SocketAddress>> found = os::resolve(a.host, a.port);
    if (!found) return base::fail(found.error().text + ".", found.error().code);
    addrs_ = std::move(*found);
    kind_ = a.kind;
    // One time-out covers all addresses and the second try together; it starts once the name is
    // resolved and is not renewed.
    connect_end_ = after(connect_timeout_ms_);
    tries_ = 1;
    if (!connect_next()) return fail(reason_);
    return {};
}

void NetPort::begin_on(os::Socket made, NetKind kind)
{
    close();
    sock_ = std::move(made);
    kind_ = kind;
    // addrs_ stays empty here, so closed_at_once has nothing to connect to again and fails
    // straight away.
    tries_ = 1;
    connect_end_ = after(connect_timeout_ms_);
    connected();
}

bool NetPort::connect_next()
{
    while (next_addr_ < addrs_.size()) {
        int err = 0;
        // The index moves on before the outcome is known, so when a connect under way fails later,
        // the next call goes on with the following address.
        switch (os::start_connect(sock_, addrs_[next_addr_++], err)) {
        case os::Connecting::MADE:
            connected();
            return true;
        case os::Connecting::UNDER_WAY:
            phase_ = Phase::CONNECTING;
            return true;
        case os::Connecting::FAILED:
            reason_ = error_reason(err);
            break;
        }
    }
    return false;
}

void NetPort::connected()
{
    os::send_at_once(sock_);
    if (kind_ == NetKind::RAW) {
        phase_ = Phase::SETTLE;
        phase_end_ = after(RAW_SETTLE_MS);
        return;
    }
    telnet_.offer_options();
    phase_ = Phase::OPTION;
    phase_end_ = after(OPTION_WAIT_MS);
}

NetPort::Clock::time_point NetPort::deadline() const
{
    // phase_end_ is set only on entering the other phases, so CONNECTING must go by the connect
    // time-out.
    return phase_ == Phase::CONNECTING ? connect_end_ : phase_end_;
}

void NetPort::opening_wait(os::WaitEntry& entry, int& timeout_ms)
{
    entry = os::WaitEntry{};
    if (!opening()) return;
    int left = ms_left(deadline());
    // The caller's time-out is only ever shortened, and a negative one means no limit: with 200 ms
    // left, 50 stays 50 and -1 becomes 200.
    if (timeout_ms < 0 || timeout_ms > left) timeout_ms = left;
    // The pause has no socket to watch; the empty entry and the time-out are all it needs.
    if (phase_ == Phase::AGAIN) return;
    short events = phase_ == Phase::CONNECTING ? os::WAIT_OUT : os::WAIT_IN;
    if (!telnet_.out().empty()) events |= os::WAIT_OUT;
    entry = os::socket_entry(sock_, events);
}

os::WaitEntry NetPort::wait_entry(bool writing)
{
    if (!sock_.open()) return {};
    return os::socket_entry(sock_, static_cast<short>(os::WAIT_IN | (writing ? os::WAIT_OUT : 0)));
}

base::Status NetPort::closed_at_once()
{
    drop_connection();
    // The second try is made only if the pause ends before the connect time-out: with 5000 ms
    // allowed, a close at 4700 ms is tried again and one at 4900 ms is not.
    if (tries_ < 2 && !addrs_.empty() && after(RETRY_GAP_MS) < connect_end_) {
        ++tries_;
        phase_ = Phase::AGAIN;
        phase_end_ = after(RETRY_GAP_MS);
        return {};
    }
    return fail("the server closed the connection at once: another connection may hold that port.");
}

base::Status NetPort::opening_step(short revents)
{
    if (!opening()) return {};
    bool late = clock_() >= deadline();
    if (sock_.open()) revents = os::socket_ready(sock_, revents);
    switch (phase_) {
    case Phase::AGAIN:
        if (!late) return {};
        // The second try starts from the first address again, since the list was already partly
        // used up.
        next_addr_ = 0;
        if (!connect_next()) return fail(reason_);
        return {};
    case Phase::CONNECTING: {
        // Events are looked at before the deadline, so a connection made at the last moment still
        // counts.
        if (!(revents & (os::WAIT_OUT | os::WAIT_ERR | os::WAIT_HUP))) {
            if (!late) return {};
            // Rounded up to whole seconds: 1500 ms is reported as 2 seconds.
            int seconds = (connect_timeout_ms_ + 999) / 1000;
            return fail("no answer from the server in " + std::to_string(seconds) +
                        (seconds == 1 ? " second." : " seconds."));
        }
        int err = os::connect_outcome(sock_);
        if (err == 0) {
            connected();
            return {};
        }
        reason_ = error_reason(err);
        sock_ = os::Socket{};
        if (!connect_next()) return fail(reason_, err);
        return {};
    }
    default:
        break;
    }
    std::string reason;
    // From here on a connection exists. Each step sends what is queued, takes what came, moves the
    // negotiation on, and sends what that queued, so that a new request does not wait for another
    // turn.
    if (!flush(reason)) return closed_at_once();
    if (revents & (os::WAIT_IN | os::WAIT_HUP | os::WAIT_ERR)) {
        bool closed = false;
        // Only a close by the server earns the second try; a socket error or a telnet fault ends
        // the opening.
        if (!receive_once(OPENING_READ, reason, closed)) return closed ? closed_at_once() : fail(reason + ".");
        if (!telnet_.fault().empty()) return fail(telnet_.fault() + ".");
    }
    if (std::string why = negotiation_moves(); !why.empty()) return fail(why);
    if (!flush(reason)) return closed_at_once();
    return {};
}

bool NetPort::receive_once(std::size_t most, std::string& reason, bool& closed)
{
    std::uint8_t raw[OPENING_READ];
    // A caller may ask for more than the local buffer holds, so the size is cut to OPENING_READ.
    os::SocketIo got = os::receive_now(sock_, std::span(raw, std::min(most, sizeof raw)));
    if (got.ended()) {
        closed = got.closed;
        reason = got.closed ? "hang-up" : os::socket_error_text(got.error);
        return false;
    }
    // Nothing received on a connection that has not ended means no data for now, which is no
    // error.
    if (got.count == 0) return true;
    os::acknowledge_now(sock_);
    take(raw, got.count);
    return true;
}

void NetPort::take(const std::uint8_t* bytes, std::size_t n)
{
    // Data before the port is open is no answer to anything this side has
    // asked (nothing is sent before): it is let go.
    if (phase_ != Phase::OPEN) {
        // The telnet client must still see these bytes, as the server's answers are among them;
        // only the plain data ends up in this string and is dropped.
        std::string before;
        if (kind_ == NetKind::RFC2217)
            for (std::size_t i = 0; i < n; ++i) telnet_.take(bytes[i], before);
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (kind_ == NetKind::RFC2217) {
            telnet_.take(bytes[i], pending_);
        } else {
            pending_ += static_cast<char>(bytes[i]);
            if (bytes[i] == 0xFF) pending_ += static_cast<char>(bytes[i]);  // as a local driver marks a real 0xFF
        }
    }
}

void NetPort::queue_settings()
{
    // RFC 2217 sends the speed as four bytes, highest first: 9600 is 0x2580, so 00 00 25 80. The
    // length is passed along because a zero byte would end a C string.
    const char baud[] = {0, 0, static_cast<char>(9600 >> 8), static_cast<char>(9600 & 0xFF)};
    telnet_.queue_command(SET_BAUDRATE, std::string_view(baud, 4));
    // Noted so that a later set_speed(9600) sends nothing.
    speed_ = 9600;
    telnet_.queue_command(SET_DATASIZE, std::string(1, 8));
    telnet_.queue_command(SET_PARITY, std::string(1, static_cast<char>(PARITY_NONE)));
    telnet_.queue_command(SET_STOPSIZE, std::string(1, static_cast<char>(STOP_TWO)));
    telnet_.queue_command(SET_CONTROL, std::string(1, static_cast<char>(NO_FLOW_CONTROL)));
    telnet_.queue_command(SET_CONTROL, std::string(1, static_cast<char>(DTR_ON)));
    telnet_.queue_command(SET_CONTROL, std::string(1, static_cast<char>(RTS_OFF)));
    telnet_.queue_command(SET_LINESTATE_MASK, std::string(1, static_cast<char>(OVERRUN | PARITY_ERROR | FRAMING_ERROR)));
    telnet_.queue_command(SET_MODEMSTATE_MASK, std::string(1, '\0'));
    telnet_.queue_command(PURGE_DATA, std::string(1, static_cast<char>(PURGE_RECEIVED)));
}

std::string NetPort::negotiation_moves()
{
    // This holds for the phase on entry only. A fall-through sets a new phase_end_, so the cases
    // below read the clock afresh.
    bool late = clock_() >= phase_end_;
    switch (phase_) {
    case Phase::SETTLE:
        // A raw connection the server did not close at once is the line.
        if (late) phase_ = Phase::OPEN;
        return "";
    case Phase::OPTION:
        // Silence is waited out until the phase ends, while a refusal ends the opening at once;
        // the two get different messages.
        if (telnet_.com_option() == TelnetClient::Answer::NONE && !late) return "";
        if (telnet_.com_option() != TelnetClient::Answer::YES)
            return telnet_.com_option() == TelnetClient::Answer::NO
                       ? "the server refuses the COM port option (RFC 2217); a raw TCP port is named socket://."
                       : "the server does not answer as RFC 2217 asks; a raw TCP port is named socket://.";
        queue_settings();
        phase_ = Phase::SETTINGS;
        // acks_end_ keeps this limit, because phase_end_ is set again for REST.
        acks_end_ = phase_end_ = after(ACK_WAIT_MS);
        [[fallthrough]];
    case Phase::SETTINGS:
        // The line's own settings are waited for; once they are in, the
        // rest (the modem lines, the masks, the purge) have only a moment
        // more, as a server that leaves one unanswered leaves it so for
        // good, and one that answers sends its answers together.
        if ((telnet_.acked() & ALL_SETTINGS) != ALL_SETTINGS && (telnet_.acked() & LINE_SETTINGS) != LINE_SETTINGS &&
            clock_() < phase_end_)
            return "";
        phase_ = Phase::REST;
        // With the settings sent at 0 ms and the line's answers in at 100 ms, REST ends at 120 ms;
        // with them in at 240 ms it ends at 250 ms, not 260. If the answers never came, the limit
        // has already passed and REST is left at once.
        phase_end_ = std::min(acks_end_, after(REST_WAIT_MS));
        [[fallthrough]];
    case Phase::REST:
        if ((telnet_.acked() & ALL_SETTINGS) != ALL_SETTINGS && clock_() < phase_end_) return "";
        // Only a wrong answer to one of the line's own settings fails the opening; a missing
        // answer, or a wrong one to the other settings, does not.
        if (telnet_.wrong() & LINE_SETTINGS)
            return "the server does not take the line settings (9600 bit/s, 8 data bits, 2 stop bits).";
        // What came before the line was set is no answer to anything this
        // transfer asks.
        pending_.clear();
        // Errors counted during the negotiation would otherwise be charged to the transfer.
        telnet_.clear_counters();
        phase_ = Phase::OPEN;
        return "";
    default:
        return "";
    }
}

base::Status NetPort::open(const std::string& device)
{
    if (base::Status begun = begin_open(device); !begun) return begun;
    while (opening()) {
        os::WaitEntry entry;
        // No limit of its own, so opening_wait puts in the time left in the phase.
        int timeout = -1;
        opening_wait(entry, timeout);
        int r = os::wait({&entry, 1}, timeout);  // an entry of nothing only waits
        // The step also runs when the wait timed out or failed, with no events, because that is
        // how deadlines are noticed.
        if (base::Status step = opening_step(r > 0 ? entry.revents : 0); !step) return step;
    }
    return {};
}

bool NetPort::flush(std::string& reason)
{
    std::string& out = telnet_.out();
    while (!out.empty()) {
        os::SocketIo sent =
            os::send_now(sock_, std::span(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()));
        if (sent.ended()) {
            reason = sent.closed ? "hang-up" : os::socket_error_text(sent.error);
            return false;
        }
        // True means only that the connection still stands; bytes may be left in the buffer, and a
        // caller to whom that matters checks whether it is empty.
        if (sent.count == 0) return true;
        out.erase(0, sent.count);
    }
    return true;
}

bool NetPort::set_speed(unsigned long bps)
{
    // The speed has to fit the four bytes of the command.
    if (phase_ != Phase::OPEN || bps == 0 || bps > 0xFFFFFFFFul) return false;
    if (kind_ == NetKind::RAW || bps == speed_) return true;  // a raw port's line is the server's
    // Highest byte first: 115200 is 0x0001C200, so 00 01 C2 00.
    const char baud[] = {static_cast<char>(bps >> 24), static_cast<char>(bps >> 16), static_cast<char>(bps >> 8),
                         static_cast<char>(bps)};
    telnet_.queue_command(SET_BAUDRATE, std::string_view(baud, 4));
    speed_ = bps;
    std::string reason;
    // The server's answer is not waited for: true means that the command is queued and the
    // connection stands.
    return flush(reason);
}

long NetPort::read(std::span<std::uint8_t> buf, std::string& reason)
{
    if (phase_ != Phase::OPEN) {
        // 0 tells the caller that nothing has come yet; -1 is kept for a port that is closed or
        // has failed.
        if (opening()) return 0;
        reason = "the port is not open";
        return -1;
    }
    if (!flush(reason)) return -1;
    std::size_t n = 0;
    auto deliver = [&] {
        // Copies no more than fits; the rest stays in pending_ for the next read, and buffered()
        // reports it.
        std::size_t k = std::min(pending_.size(), buf.size() - n);
        std::memcpy(buf.data() + n, pending_.data(), k);
        pending_.erase(0, k);
        n += k;
    };
    deliver();
    if (n < buf.size()) {
        // One receive, whatever the telnet layer makes of it: a server that
        // sends only commands, or sends without end, must not keep the loop
        // from its keys, its time-out and the other ports. Each byte read
        // may become two (a 0xFF), so read no more than fits.
        bool closed = false;
        // With 64 bytes of room and 10 delivered, 27 are asked for, which make 54 at most. With
        // one byte of room the half is 0 and is raised to 1, and a second byte made from it waits
        // in pending_.
        std::size_t want = std::clamp<std::size_t>((buf.size() - n) / 2, 1, RING_SIZE);
        // When the connection ends but bytes were already delivered, the end alone does not make
        // this read fail, so those bytes are not lost.
        if (!receive_once(want, reason, closed) && n == 0) return -1;
        if (!telnet_.fault().empty()) {
            reason = telnet_.fault();
            return -1;
        }
        deliver();
        if (!flush(reason)) return -1;  // answers to what the server asked
    }
    return static_cast<long>(n);
}

long NetPort::write(std::span<const std::uint8_t> bytes, std::string& reason)
{
    if (phase_ != Phase::OPEN) {
        if (opening()) return 0;
        reason = "the port is not open";
        return -1;
    }
    if (!flush(reason)) return -1;
    // Bytes are taken all or none. While earlier ones still wait, 0 is returned and the caller
    // keeps its own, so the buffer does not grow with each call.
    if (!telnet_.out().empty()) return 0;  // the socket takes nothing now
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (kind_ == NetKind::RFC2217) telnet_.queue_data(text);
    else telnet_.out().append(text);
    if (!flush(reason)) return -1;
    // All bytes count as written even if some still sit in the out buffer; the next read, write or
    // speed change sends them on.
    return static_cast<long>(bytes.size());
}

bool NetPort::counters(LineCounters& c)
{
    // A raw connection carries no line errors, so there is nothing to report and c is left
    // untouched.
    if (phase_ != Phase::OPEN || kind_ != NetKind::RFC2217) return false;
    c = telnet_.counters();
    return true;
}

}  // namespace serial
