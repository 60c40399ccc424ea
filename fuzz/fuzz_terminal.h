// A terminal for the fuzz targets: every wait for a key is answered at once,
// so error panels never stop a run.
#pragma once

#include "ui/terminal.h"

namespace fuzz {

class AnswerEveryKey : public ui::Terminal {
public:
    AnswerEveryKey() { ui::set_terminal(this); }
    ~AnswerEveryKey() override { ui::set_terminal(nullptr); }
    void present(const ui::Screen&, const ui::Cursor&) override {}
    std::optional<ui::Key> wait_key(int timeout_ms) override
    {
        if (timeout_ms < 0) return ui::key::ENTER;
        return std::nullopt;
    }
    void beep(int, int) override {}
    void bell() override {}
};

}  // namespace fuzz
