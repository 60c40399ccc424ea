// The Windows console as the screen: the cells written with
// WriteConsoleOutputW to a screen buffer of the program's own, the keys,
// the mouse and the resizes read with ReadConsoleInputW.
#pragma once

#include "ui/console_keys.h"
#include "ui/system_terminal.h"
#include "ui/undo_list.h"

namespace ui {

class ConsoleTerminal : public SystemTerminal {
public:
    // Takes the console: a screen buffer of its own made the active one,
    // the input raw (Ctrl-C a key, the mouse reported, quick edit off). The
    // console is put back by restore(), by the destructor, and on Ctrl-Break,
    // the window's closing, logoff and shutdown and a crash, each change
    // undone in the reverse order of its making. Without colour the screen
    // is shown in the monochrome manner.
    explicit ConsoleTerminal(bool colour = true);
    ~ConsoleTerminal() override;
    ConsoleTerminal(const ConsoleTerminal&) = delete;
    ConsoleTerminal& operator=(const ConsoleTerminal&) = delete;

    bool has_colour() const override { return colour_; }

    void present(const Screen& s, const Cursor& c) override;
    std::optional<Key> wait_key(int timeout_ms) override;
    // The console's input handle: signalled while input records wait.
    os::Waitable input_waitable() const override { return reinterpret_cast<os::Waitable>(in_); }
    void beep(int hz, int ms) override;
    void bell() override;
    void restore() override;

private:
    // Reads what the console has: keys and clicks to the decoder, a resize
    // drawn at once.
    void read_input();
    // The window's size; the buffer made as large as the window.
    void fit();
    void repaint();
    bool big_enough() const;
    void show_too_small();
    UndoList undo_;
    void* in_ = nullptr;      // the console's input
    void* buffer_ = nullptr;  // the screen buffer of the program's own
    bool colour_ = false;
    bool active_ = false;
    bool invalid_ = true;
    int width_ = 0, height_ = 0;
    Screen shown_{};
    console::InputDecoder decoder_;
};

}  // namespace ui
