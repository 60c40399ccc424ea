// A line of standard input, asked for while other things are waited on as
// well (a stop, a radio): the line's waitable goes into the wait, and what
// came is taken after it, so that a stop still ends a question nobody
// answers. Standard input is read a byte at a time: nothing after the line
// is taken from a pipe. On Windows a console's keys are read as events and
// echoed, with Backspace, Enter and Ctrl-Z (the end of input) as on its
// own lines; a pipe is read on a thread of its own, a byte when asked for.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "os/wait.h"

namespace os {

class InputLine {
public:
    // A line longer than max keeps its first max bytes; the rest is read
    // and dropped.
    explicit InputLine(std::size_t max);
    ~InputLine();
    InputLine(const InputLine&) = delete;
    InputLine& operator=(const InputLine&) = delete;

    // The entry to wait on for more of the line; NO_WAITABLE when more can
    // be taken without a wait (then ready() is true).
    WaitEntry wait_entry();
    // Whether take() has something without a wait (and the wait is to
    // end at once).
    bool ready() const;

    enum class Got {
        NOTHING,  // no line yet: wait again
        LINE,     // line holds the whole line, without its line end
        END,      // the input ended; line holds what came before it
    };
    // Takes what came, after a wait that ended on the entry or with
    // ready(): a wait that ended on something else leaves it alone.
    Got take(std::string& line);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace os
