// The seam between the screen of record and what shows it: a real terminal
// through curses, or a headless backend whose keys come from a script.
#pragma once

#include <optional>

#include "os/wait.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace ui {

class Terminal {
public:
    virtual ~Terminal() = default;
    // Shows the screen of record and the cursor.
    virtual void present(const Screen& s, const Cursor& c) = 0;
    // Waits up to timeout_ms (-1: for ever) for a key; none when none came.
    virtual std::optional<Key> wait_key(int timeout_ms) = 0;
    // What turns ready when input arrives (os::NO_WAITABLE: none), so a
    // transfer can wait on the port and the keyboard together.
    virtual os::Waitable input_waitable() const { return os::NO_WAITABLE; }
    // A tone (error panels) and the console bell.
    virtual void beep(int hz, int ms) = 0;
    virtual void bell() = 0;
    // Puts the terminal back as it was before the program started.
    virtual void restore() {}
};

// The terminal everything draws to; tests install a headless one.
void set_terminal(Terminal* t);
Terminal& terminal();

// Shows the screen of record.
void refresh();
// Shows the screen, then waits for a key. A Shift cursor key comes as its
// plain key unless keep_shift (a list that marks rows).
Key get_key(bool keep_shift = false);
// A key if one is waiting, else none; never waits.
std::optional<Key> poll_key();
// Hands k to the next get_key or poll_key again, before any new key (a
// dialog gives a click that landed on another of its items to that item).
void replay_key(const Key& k);
// Forgets keys waiting to be replayed.
void reset_input();
void beep(int hz, int ms);
void bell();

}  // namespace ui
