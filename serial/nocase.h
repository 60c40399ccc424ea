// Names whose letters may come in either case: "com5" is COM5, "SOCKET://"
// the socket scheme, "vid_0403" a vendor's id. The letters are ASCII ones,
// the same in every locale.
#pragma once

#include <cstddef>
#include <string_view>

namespace serial {

// Whether s begins with prefix, A to Z the same as a to z.
inline bool starts_with_nocase(std::string_view s, std::string_view prefix)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lower(s[i]) != lower(prefix[i])) return false;
    return true;
}

}  // namespace serial
