#include "ui/terminal.h"

#include <deque>

#include "ui/headless_terminal.h"
#include "ui/message_line.h"

namespace ui {

namespace {
HeadlessTerminal fallback;
Terminal* current = nullptr;
std::deque<Key> replayed;

bool take_replayed(Key& k)
{
    if (replayed.empty()) return false;
    k = replayed.front();
    replayed.pop_front();
    return true;
}
}  // namespace

void set_terminal(Terminal* t) { current = t; }

Terminal& terminal() { return current ? *current : fallback; }

void refresh() { terminal().present(screen, cursor); }

Key get_key()
{
    Key k;
    if (take_replayed(k)) return k;
    refresh();
    for (;;) {
        int got = terminal().wait_key(-1);
        if (got < 0) continue;
        // The message of the last command stays only until the next key.
        clear_message();
        return static_cast<Key>(got);
    }
}

int poll_key()
{
    Key k;
    if (take_replayed(k)) return k;
    return terminal().wait_key(0);
}

void replay_key(Key k) { replayed.push_back(k); }

void reset_input()
{
    replayed.clear();
    set_mouse_event({});
    set_unicode_char(0);
}

void beep(int hz, int ms) { terminal().beep(hz, ms); }

void bell() { terminal().bell(); }

}  // namespace ui
