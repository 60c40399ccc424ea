// A terminal for tests: keys come from a script, the screen is kept in
// memory, and every screen that waited for a key is kept for inspection.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "os/wake_timer.h"
#include "ui/terminal.h"

namespace ui {

// Thrown when the program waits for a key that the script does not have.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("the key script ran out") {}
};

class HeadlessTerminal : public Terminal {
public:
    HeadlessTerminal();
    ~HeadlessTerminal() override;
    HeadlessTerminal(const HeadlessTerminal&) = delete;
    HeadlessTerminal& operator=(const HeadlessTerminal&) = delete;

    // Queues keys, typed text (each UTF-8 character as from a UTF-8
    // terminal: ASCII and code page 437 as their keys, any other as
    // key::UNICODE), or a key that becomes available only once ready()
    // holds.
    HeadlessTerminal& push(Key k);
    HeadlessTerminal& type(std::string_view text);
    HeadlessTerminal& push_when(std::function<bool()> ready, Key k);
    // Queues a mouse event: it reaches the program as key::MOUSE carrying
    // it.
    HeadlessTerminal& mouse(const MouseEvent& e);
    HeadlessTerminal& click(int row, int col);
    HeadlessTerminal& double_click(int row, int col);
    // The wheel turned at a cell: -1 up, 1 down, each step one event.
    HeadlessTerminal& wheel(int row, int col, int steps);
    // Runs f when the program asks for the next key from here on (for
    // checking the screen at that moment); f may queue further keys.
    HeadlessTerminal& then(std::function<void()> f);
    // The same once ready() holds: until then the program finds no key (a
    // transfer polling the keyboard runs on).
    HeadlessTerminal& then_when(std::function<bool()> ready, std::function<void()> f);

    bool script_empty() const { return script_.empty(); }

    // Every screen on which the program waited for a key, in order.
    std::vector<Screen> waits;
    // True when some screen that waited for a key showed text.
    bool saw(std::string_view text) const;
    // How many waits showed text.
    int count_saw(std::string_view text) const;

    int beeps = 0;
    int bells = 0;
    int presents = 0;
    // How long a blocking wait for a key that is not ready yet may last.
    int ready_limit_ms = 20000;

    void present(const Screen& s, const Cursor& c) override;
    std::optional<Key> wait_key(int timeout_ms) override;
    // Readable while the next key of the script may be ready, so that a
    // transfer waiting on the keyboard looks for it: at once for a plain key,
    // every millisecond while a key waits for its condition.
    os::Waitable input_waitable() const override { return timer_.waitable(); }
    void beep(int, int) override { ++beeps; }
    void bell() override { ++bells; }

private:
    struct Entry {
        Key key = 0;
        std::function<bool()> ready;
        std::function<void()> action;
    };
    // Sets the timer for what the script holds now.
    void arm();

    std::deque<Entry> script_;
    Terminal* previous_ = nullptr;
    os::WakeTimer timer_;
};

// The text of a row of a kept screen.
std::string screen_row(const Screen& s, int row, int col = 0, int w = COLS);

}  // namespace ui
