// A line whose receive ring a test reads.
#pragma once

#include <string>

#include "serial/port.h"

namespace test {

struct RingLine : serial::Line {
    // What the receive ring holds, oldest first.
    std::string rbuff_text() const
    {
        std::string s;
        for (auto p = rbuff_rp; p != rbuff_wp; p = serial::ring_next(p)) s += static_cast<char>(RBUFF[p]);
        return s;
    }
};

inline std::string rbuff_text(const RingLine& l) { return l.rbuff_text(); }

}  // namespace test
