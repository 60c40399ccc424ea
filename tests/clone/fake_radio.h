// A radio on the fake serial line: it answers read requests with the pages
// of its memory and write requests with "OK", storing what they carry, or
// falls silent once it has answered a number of requests.
#pragma once

#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "image/layout.h"
#include "serial/fake_port.h"
#include "serial/port.h"
#include "text/format.h"
#include "ui/panels.h"

namespace test {

struct FakeRadio {
    serial::FakePort port;
    image::Image memory{};
    int requests = 0;
    int answers = 1 << 30;  // requests answered before it falls silent
    std::map<int, std::size_t> instead;  // request n (from 1) answered with another page
    std::string frame;      // the request being received
    std::string last;       // the last request received

    FakeRadio()
    {
        memory[image::CHECK_CODE_OFFSET] = image::CHECK_CODE;
        port.on_send = [this](serial::FakePort& p, std::string_view chunk) {
            for (char c : chunk) {
                frame += c;
                if (c != '\r') continue;
                last = frame;
                if (requests++ < answers) answer(p);
                frame.clear();
            }
        };
    }

    // Answers the last request now, late.
    void answer_late()
    {
        frame = last;
        answer(port);
        frame.clear();
    }

    // "TV~F0", the page in three hexadecimal digits, R or W, then for a
    // write its 16 data characters.
    void answer(serial::FakePort& p)
    {
        if (frame.size() < 10) return;
        auto page = static_cast<std::size_t>(std::strtol(frame.substr(5, 3).c_str(), nullptr, 16));
        if (auto other = instead.find(requests); other != instead.end()) page = other->second;
        if (page + 8 > memory.size()) return;
        if (frame[8] == 'W') {
            for (std::size_t k = 0; k < 8 && 10 + 2 * k < frame.size(); ++k)
                memory[page + k] = static_cast<std::uint8_t>(std::strtol(frame.substr(9 + 2 * k, 2).c_str(), nullptr, 16));
            p.arrive("\r\nOK\r\n");
            return;
        }
        std::string reply = text::format("%04zX:", page);
        for (std::size_t k = 0; k < 8; ++k) reply += text::format("%02X", memory[page + k]);
        p.arrive("\r\n" + reply + "\r\n");
    }
};

}  // namespace test
