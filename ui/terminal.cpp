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

Key get_key(bool keep_shift)
{
    Key k;
    if (!take_replayed(k)) {
        refresh();
        std::optional<Key> got;
        while (!(got = terminal().wait_key(-1))) {
        }
        // The message of the last command stays only until the next key.
        clear_message();
        k = *got;
    }
    // Only a list that marks rows tells Shift-Up from Up; everywhere else a
    // Shift cursor key moves as the plain one.
    if (Key plain = unshifted(k); plain && !keep_shift) k = plain;
    return k;
}

std::optional<Key> poll_key()
{
    Key k;
    if (take_replayed(k)) return k;
    return terminal().wait_key(0);
}

void replay_key(const Key& k) { replayed.push_back(k); }

void reset_input()
{
    replayed.clear();
}

void beep(int hz, int ms) { terminal().beep(hz, ms); }

void bell() { terminal().bell(); }

}  // namespace ui
