#include "ui/terminal.h"

#include "ui/headless_terminal.h"

namespace ui {

namespace {
HeadlessTerminal fallback;
Terminal* current = nullptr;
}  // namespace

void set_terminal(Terminal* t) { current = t; }

Terminal& terminal() { return current ? *current : fallback; }

void refresh() { terminal().present(screen, cursor); }

Key get_key()
{
    refresh();
    for (;;) {
        int k = terminal().wait_key(-1);
        if (k >= 0) return static_cast<Key>(k);
    }
}

int poll_key()
{
    return terminal().wait_key(0);
}

void beep(int hz, int ms) { terminal().beep(hz, ms); }

void bell() { terminal().bell(); }

}  // namespace ui
