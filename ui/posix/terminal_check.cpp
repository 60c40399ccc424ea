#include "ui/terminal_check.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace ui {

namespace {

// The TERM part of the check alone, for the value TERM holds (null: unset).
std::string terminal_type_problem(const char* term)
{
    if (!term || !*term) return "the full screen needs a terminal that can move the cursor, and TERM is not set";
    std::string name = term;
    // A terminfo entry that cannot be found, or one without cursor
    // addressing: setupterm with an error pointer never prints or exits.
    TERMINAL* previous = cur_term;
    int err = 0;
    if (setupterm(name.c_str(), STDOUT_FILENO, &err) != OK) {
        set_curterm(previous);
        return "the full screen needs a terminal type that terminfo knows, and TERM=" + name + " is not one";
    }
    char* cup = tigetstr(const_cast<char*>("cup"));
    bool moves = cup && cup != reinterpret_cast<char*>(-1);
    del_curterm(set_curterm(previous));
    if (!moves) return "the full screen needs a terminal that can move the cursor, and TERM=" + name + " cannot";
    return "";
}

}  // namespace

std::string full_screen_problem()
{
    if (!::isatty(0) || !::isatty(1)) return "the full screen needs a terminal";
    return terminal_type_problem(std::getenv("TERM"));
}

}  // namespace ui
