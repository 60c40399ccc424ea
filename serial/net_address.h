// A serial port on another machine, named by a URL as a serial-over-network
// server offers it: rfc2217://HOST:PORT (telnet with the COM port option:
// this side sets the line and hears of its errors) or socket://HOST:PORT
// (the bytes as they are; the line's settings are the server's). HOST is a
// name, an IPv4 address, or an IPv6 address in brackets.
#pragma once

#include <string>
#include <string_view>

namespace serial {

enum class NetKind { RAW, RFC2217 };

struct NetAddress {
    NetKind kind = NetKind::RAW;
    std::string host;  // without the brackets of an IPv6 address
    std::string port;  // the decimal service number, 1 to 65535
};

// Whether a device name is a network port (it starts with rfc2217:// or
// socket://, in any case), well formed or not: such a name is never a path.
bool is_network_port(std::string_view device);

// Parses a network port's URL; "" when it is one, else what is wrong with it.
std::string parse_net_address(std::string_view url, NetAddress& out);

// The name of a network port in file names: the host and the port, a dash
// apart ("radio-host-2000"), with any ':' of an IPv6 address a dash too.
std::string net_port_name(const NetAddress& a);

}  // namespace serial
