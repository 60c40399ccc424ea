/*
 * Gathers a line from descriptor 0, one byte for each take, and keeps the unfinished part between
 * calls. The caller waits on the entry before each take, as the read may block.
 */
#include "os/input_line.h"

#include <unistd.h>

#include <cerrno>

namespace os {

struct InputLine::Impl {
    std::size_t max;
    std::string partial;  // the line so far
};

InputLine::InputLine(std::size_t max) : impl_(std::make_unique<Impl>(Impl{max, {}})) {}
InputLine::~InputLine() = default;

WaitEntry InputLine::wait_entry() { return {0, WAIT_IN, 0}; }
bool InputLine::ready() const { return false; }

InputLine::Got InputLine::take(std::string& line)
{
    char c = 0;
    ssize_t n = ::read(0, &c, 1);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return Got::NOTHING;
    if (n <= 0 || c == '\n') {
        line = std::move(impl_->partial);
        // A string moved from has unspecified content, so it is emptied for the next line.
        impl_->partial.clear();
        return n <= 0 ? Got::END : Got::LINE;
    }
    if (impl_->partial.size() < impl_->max) impl_->partial += c;
    return Got::NOTHING;
}

}  // namespace os
