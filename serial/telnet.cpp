/*
 * Turns a telnet server's byte stream into data for the driver, and gathers everything bound for
 * the server in one queue, out_. take() is a state machine fed a byte at a time; its state
 * outlives the call, so a command may be split anywhere between two reads. A finished option
 * command goes to negotiate(), a finished subnegotiation to subnegotiation(), which checks the
 * server's acknowledgements against the values queue_command() remembered.
 */
#include "serial/telnet.h"

namespace serial {

using namespace telnet;

void TelnetClient::offer_options()
{
    out_ += {static_cast<char>(IAC), static_cast<char>(WILL), static_cast<char>(COM_PORT_OPTION)};
    out_ += {static_cast<char>(IAC), static_cast<char>(WILL), static_cast<char>(BINARY)};
    out_ += {static_cast<char>(IAC), static_cast<char>(DO), static_cast<char>(BINARY)};
    // Marked as agreed when offered, so that negotiate() takes the server's DO or WILL as the
    // reply and does not answer it again.
    will_com_ = will_binary_ = do_binary_ = true;
}

void TelnetClient::queue_data(std::string_view bytes)
{
    for (char c : bytes) {
        out_ += c;
        if (static_cast<std::uint8_t>(c) == IAC) out_ += c;
    }
}

void TelnetClient::queue_command(std::uint8_t command, std::string_view value)
{
    out_ += {static_cast<char>(IAC), static_cast<char>(SB), static_cast<char>(COM_PORT_OPTION),
             static_cast<char>(command)};
    // Only the value is doubled: the framing IAC bytes around it must stay single to be read as
    // commands.
    queue_data(value);
    out_ += {static_cast<char>(IAC), static_cast<char>(SE)};
    // Kept as asked, before doubling, since the acknowledgement is compared after its own doubling
    // is undone.
    if (command < asked_.size()) asked_[command] = std::string(value);
}

void TelnetClient::sb_byte(std::uint8_t b)
{
    // The count includes the option and command bytes, so a value has room for 62; the 65th byte
    // is the fault.
    if (sb_.size() < SB_MAX) {
        sb_ += static_cast<char>(b);
        return;
    }
    // A server that never ends its subnegotiation would hold the line for
    // good: no answer of the option is this long.
    fault_ = "the server sent a telnet subnegotiation longer than " + std::to_string(SB_MAX) + " bytes";
}

void TelnetClient::take(std::uint8_t b, std::string& data)
{
    if (!fault_.empty()) return;
    auto put = [&data](std::uint8_t c) {
        data += static_cast<char>(c);
        // The wire's IAC IAC was already reduced to one byte; this doubling is the driver's
        // convention, not telnet's.
        if (c == 0xFF) data += static_cast<char>(c);  // as a local driver marks a real 0xFF
    };
    switch (in_) {
    case In::DATA:
        if (b == IAC) in_ = In::IAC;
        else put(b);
        return;
    case In::IAC:
        if (b == IAC) {
            put(b);
            in_ = In::DATA;
        } else if (b == WILL || b == WONT || b == DO || b == DONT) {
            verb_ = b;
            in_ = In::OPTION;
        } else if (b == SB) {
            sb_.clear();
            in_ = In::SB;
        } else {
            in_ = In::DATA;  // NOP, GA, a lone SE and the like carry nothing here
        }
        return;
    case In::OPTION:
        negotiate(verb_, b);
        in_ = In::DATA;
        return;
    case In::SB:
        if (b == IAC) in_ = In::SB_IAC;
        else sb_byte(b);
        return;
    case In::SB_IAC:
        if (b == SE) {
            subnegotiation();
            in_ = In::DATA;
        } else {
            // A doubled IAC is one 0xFF of the value; anything else is not
            // telnet, and the subnegotiation goes on to its IAC SE.
            if (b == IAC) sb_byte(b);
            in_ = In::SB;
        }
        return;
    }
}

void TelnetClient::negotiate(std::uint8_t verb, std::uint8_t option)
{
    auto answer = [this](std::uint8_t v, std::uint8_t o) {
        out_ += {static_cast<char>(IAC), static_cast<char>(v), static_cast<char>(o)};
    };
    switch (verb) {
    case DO:
        if (option == COM_PORT_OPTION) {
            com_option_ = Answer::YES;
            // An answer goes out only when the state changes; answering a mere confirmation could
            // set both sides replying for ever.
            if (!will_com_) answer(WILL, option);
            will_com_ = true;
        } else if (option == BINARY) {
            if (!will_binary_) answer(WILL, option);
            will_binary_ = true;
        } else {
            answer(WONT, option);
        }
        return;
    case DONT:
        if (option == COM_PORT_OPTION) {
            com_option_ = Answer::NO;
            if (will_com_) answer(WONT, option);
            will_com_ = false;
        } else if (option == BINARY) {
            if (will_binary_) answer(WONT, option);
            will_binary_ = false;
        }
        return;
    case WILL:
        if (option == BINARY) {
            if (!do_binary_) answer(DO, option);
            do_binary_ = true;
        } else {
            // This covers the COM port option too: only the server's DO or DONT settles
            // com_option_.
            answer(DONT, option);
        }
        return;
    case WONT:
        if (option == BINARY) {
            if (do_binary_) answer(DONT, option);
            do_binary_ = false;
        }
        return;
    }
}

void TelnetClient::subnegotiation()
{
    if (sb_.size() < 2 || static_cast<std::uint8_t>(sb_[0]) != COM_PORT_OPTION) return;
    auto command = static_cast<std::uint8_t>(sb_[1]);
    std::string value = sb_.substr(2);
    if (command < SERVER) return;  // the server asks nothing this side answers
    // An answer of 101 becomes 1, SET_BAUDRATE, the number asked_ and the bit masks use.
    command = static_cast<std::uint8_t>(command - SERVER);
    if (command == NOTIFY_LINESTATE) {
        if (value.empty()) return;
        auto state = static_cast<std::uint8_t>(value[0]);
        // One report may carry several errors: 0x0A counts an overrun and a framing error.
        if (state & OVERRUN) ++counters_.overrun;
        if (state & PARITY_ERROR) ++counters_.parity;
        if (state & FRAMING_ERROR) ++counters_.frame;
        return;
    }
    // This bound guards the index into asked_ and keeps the shifts below within 32 bits.
    if (command >= asked_.size()) return;
    acked_ |= 1u << command;
    // Only the four line settings are compared, byte for byte: a server answering 19200 to an
    // asked 9600 sets bit 1 in both masks.
    if (command >= SET_BAUDRATE && command <= SET_STOPSIZE && value != asked_[command]) wrong_ |= 1u << command;
}

}  // namespace serial
