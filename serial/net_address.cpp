/*
 * Recognises the URL of a serial port on another machine, splits it into kind, host and port, and
 * makes a name for files from the parts. The parser works from the front: the scheme picks the
 * kind, one closing slash is dropped, then the host is taken from brackets or from before the last
 * colon, and the port is checked last. It fills a local result that reaches the caller only after
 * all checks have passed, so a failed parse leaves the caller's address as it was. Error texts
 * carry no full stop, because the opening code adds one.
 */
#include "serial/net_address.h"

#include <algorithm>
#include <cctype>

#include "os/printable.h"
#include "serial/nocase.h"

namespace serial {

namespace {

constexpr std::string_view RAW_SCHEME = "socket://";
constexpr std::string_view RFC2217_SCHEME = "rfc2217://";

bool host_char(char c)
{
    // The cast matters: isalnum is undefined for a negative char, which a byte above 0x7F can be.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

}  // namespace

bool is_network_port(std::string_view device)
{
    return starts_with_nocase(device, RAW_SCHEME) || starts_with_nocase(device, RFC2217_SCHEME);
}

std::string parse_net_address(std::string_view url, NetAddress& out)
{
    NetAddress a;
    if (starts_with_nocase(url, RFC2217_SCHEME)) {
        a.kind = NetKind::RFC2217;
        url.remove_prefix(RFC2217_SCHEME.size());
    } else if (starts_with_nocase(url, RAW_SCHEME)) {
        a.kind = NetKind::RAW;
        url.remove_prefix(RAW_SCHEME.size());
    } else {
        return "a network port starts with rfc2217:// or socket://";
    }
    if (url.ends_with('/')) url.remove_suffix(1);
    std::string_view port;
    if (url.starts_with('[')) {
        std::size_t close = url.find(']');
        if (close == std::string_view::npos) return "an IPv6 address in [ lacks its ]";
        a.host = std::string(url.substr(1, close - 1));
        // An address of a link may name its interface after a '%'.
        std::string_view address = a.host, zone;
        // "fe80::1%eth0" gives address "fe80::1" and zone "eth0". Without a '%' the zone stays
        // empty and passes the test below.
        if (std::size_t pct = address.find('%'); pct != std::string_view::npos) {
            zone = address.substr(pct + 1);
            address = address.substr(0, pct);
        }
        if (address.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos ||
            address.find(':') == std::string_view::npos || !std::all_of(zone.begin(), zone.end(), host_char))
            return "'" + os::printable(a.host) + "' in brackets is no IPv6 address";
        url.remove_prefix(close + 1);
        if (!url.starts_with(':')) return "the address needs a :PORT after the ]";
        port = url.substr(1);
    } else {
        std::size_t colon = url.rfind(':');
        if (colon == std::string_view::npos) return "the host needs a :PORT (HOST:PORT)";
        a.host = std::string(url.substr(0, colon));
        port = url.substr(colon + 1);
        if (a.host.empty()) return "no host is named (HOST:PORT)";
        // The split is at the last colon, so a bare "fe80::1:2000" would leave "fe80::1" as host;
        // a colon still in the host shows the missing brackets.
        if (a.host.find(':') != std::string::npos) return "an IPv6 address goes in brackets ([ADDRESS]:PORT)";
        if (!std::all_of(a.host.begin(), a.host.end(), host_char))
            return "'" + os::printable(a.host) + "' is no host name or address";
    }
    if (port.empty()) return "no port number follows the ':'";
    // At most five digits reach stoul, so its value is at most 99999 and it cannot throw.
    if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return "the port '" + os::printable(port) + "' is no number from 1 to 65535";
    unsigned long n = std::stoul(std::string(port));
    if (n < 1 || n > 65535) return "the port '" + os::printable(port) + "' is no number from 1 to 65535";
    // Writing the number back drops leading zeros: "02000" becomes "2000", so both spellings give
    // the same file name.
    a.port = std::to_string(n);
    out = a;
    return "";
}

std::string net_port_name(const NetAddress& a)
{
    // Host "fe80::1%eth0" with port "2000" becomes "fe80--1-eth0-2000".
    std::string name = a.host + "-" + a.port;
    std::replace(name.begin(), name.end(), ':', '-');
    std::replace(name.begin(), name.end(), '%', '-');
    return name;
}

}  // namespace serial
