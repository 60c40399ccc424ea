// The real terminal: shows the screen of record through ncursesw and turns
// what the terminal sends into PC key codes.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/keys.h"
#include "ui/system_terminal.h"
#include "ui/undo_list.h"

namespace ui {

class CursesTerminal : public SystemTerminal {
public:
    // Starts curses on the controlling terminal; the terminal is put back by
    // restore(), by the destructor, and on SIGINT, SIGTERM, SIGHUP and crash
    // signals, each change undone in the reverse order of its making.
    // Without colour the screen is shown in the monochrome manner even on a
    // terminal that has colours.
    explicit CursesTerminal(bool colour = true);
    ~CursesTerminal() override;
    CursesTerminal(const CursesTerminal&) = delete;
    CursesTerminal& operator=(const CursesTerminal&) = delete;

    bool has_colour() const override { return colour_; }

    void present(const Screen& s, const Cursor& c) override;
    std::optional<Key> wait_key(int timeout_ms) override;
    os::Waitable input_waitable() const override { return 0; }
    void beep(int hz, int ms) override;
    void bell() override;
    void restore() override;

private:
    void resize();
    // Ctrl-L: everything drawn again, as if the terminal showed nothing.
    void repaint();
    bool big_enough() const;
    void show_too_small();
    UndoList undo_;
    bool colour_ = false;
    bool utf8_ = true;
    bool active_ = false;
    bool invalid_ = true;
    Screen shown_{};
    KeyDecoder decoder_;
};

// The curses colour pair that shows the colours of a PC attribute (its
// intensity and blink bits aside): 0 for grey on black, the terminal's
// default pair, and 1 to COLOUR_PAIRS - 1 for the other combinations.
constexpr int COLOUR_PAIRS = 64;
short colour_pair(std::uint8_t attr);


}  // namespace ui
