// What a stream a test wrote holds, read from its start.
#pragma once

#include <cstdio>
#include <string>

namespace test {

inline std::string contents(std::FILE* f)
{
    std::rewind(f);
    std::string out;
    for (int c; (c = std::fgetc(f)) != EOF;) out += static_cast<char>(c);
    return out;
}

}  // namespace test
