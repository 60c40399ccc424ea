#include "os/printable.h"

#include <cstdio>

namespace os {

namespace {

void put_hex(std::string& out, unsigned char c)
{
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02x", c);
    out += hex;
}

// The length of the well-formed UTF-8 sequence at the start of s, 0 when
// there is none there.
std::size_t utf8_length(std::string_view s)
{
    auto c = static_cast<unsigned char>(s[0]);
    std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (c > 0xF4 || n == 0 || s.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0;
    return n;
}

}  // namespace

std::string printable(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        auto c = static_cast<unsigned char>(name[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += name[i++];
        } else if (c == '\n' || c == '\r' || c == '\t') {
            out += c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t";
            ++i;
        } else if (std::size_t n = c >= 0x80 ? utf8_length(name.substr(i)) : 0;
                   n > 0 && !(c == 0xC2 && static_cast<unsigned char>(name[i + 1]) < 0xA0)) {
            // a letter of UTF-8; U+0080 to U+009F are the C1 controls (CSI
            // among them) and are written out below
            out.append(name.substr(i, n));
            i += n;
        } else {
            std::size_t n_out = n > 0 ? n : 1;
            for (std::size_t k = 0; k < n_out; ++k) put_hex(out, static_cast<unsigned char>(name[i + k]));
            i += n_out;
        }
    }
    return out;
}

}  // namespace os
