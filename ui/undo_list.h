// The undo of each change made to the terminal, run in the reverse order of
// the changes when the terminal is put back.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace ui {

class UndoList {
public:
    // The undo of the change just made.
    void push(std::function<void()> undo) { undos_.push_back(std::move(undo)); }
    // Runs every undo, the last pushed first, each once: the list is empty
    // after.
    void run()
    {
        while (!undos_.empty()) {
            auto undo = std::move(undos_.back());
            undos_.pop_back();
            undo();
        }
    }

private:
    std::vector<std::function<void()>> undos_;
};

}  // namespace ui
