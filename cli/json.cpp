/*
 * Builds JSON from the inside out as finished text: object and array only join the texts of the
 * values handed to them, and nothing is parsed or checked afterwards. Escaping happens in string
 * alone, which object also applies to member names. document comes last, around the outermost
 * value.
 */
#include "cli/json.h"

#include <cstdint>
#include <cstdio>

namespace cli::json {

namespace {

// The length of the UTF-8 sequence at s[i], 0 when it is not one (a stray
// continuation byte, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t utf8_length(std::string_view s, std::size_t i)
{
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // Refuses a sequence cut off by the end of s before its missing bytes are read.
    if (n == 0 || i + n > s.size()) return 0;
    // Keeps the lead byte's payload bits; each continuation byte adds six: C3 A9 gives 3, then 3
    // << 6 | 0x29 = U+00E9.
    std::uint32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (byte(i + k) & 0x3F);
    }
    // Smallest code point for each length: C0 AF decodes to 0x2F, below 0x80, so it is overlong.
    static constexpr std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

Value string(std::string_view s)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size();) {
        char c = s[i];
        std::size_t n = utf8_length(s, i);
        if (n == 0) {
            out += "\\ufffd";
            // Skips one byte only, so a valid character right after a broken sequence survives: E2
            // 82 41 gives two replacements, then "A".
            ++i;
            continue;
        }
        if (n > 1) {
            out.append(s.substr(i, n));
            i += n;
            continue;
        }
        ++i;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += esc;
            } else {
                out += c;
            }
        }
    }
    return {out + "\""};
}

Value string_or_null(std::string_view s) { return s.empty() ? null() : string(s); }
Value number(long long n) { return {std::to_string(n)}; }
// Goes in unquoted and unchecked; text that is no JSON number would spoil the whole document.
Value decimal(std::string_view text) { return {std::string(text)}; }
Value boolean(bool b) { return {b ? "true" : "false"}; }
Value null() { return {"null"}; }

Value object(const Members& members)
{
    std::string out = "{";
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i) out += ",";
        // A name given twice is written twice.
        out += string(members[i].first).text + ":" + members[i].second.text;
    }
    return {out + "}"};
}

Value array(const std::vector<Value>& items)
{
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ",";
        out += items[i].text;
    }
    return {out + "]"};
}

std::string document(const Value& v) { return v.text + "\n"; }

}  // namespace cli::json
