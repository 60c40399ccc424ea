// The undo history: each command that changes the channel table, the
// settings or the file name is one step, undone and redone whole. A save and
// a clone write stay in the history as steps that change nothing; undo and
// redo pass over them.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "channel/record.h"
#include "program/state.h"

namespace menu {

// The changes kept; older ones are forgotten.
constexpr std::size_t HISTORY_STEPS = 100;

// What a step puts back: the table, the settings (the PC's COM port aside,
// which belongs to EEP.CFG), the file name and the saved flag.
struct Snapshot {
    std::array<std::string, channel::CHANNELS> table;
    program::Settings settings;
    std::string filename;
    int is_saved = 1;
    unsigned saves = 0;  // how many saves had been made when it was taken
};
Snapshot take_snapshot();

// Runs command as one step; name is asked for afterwards (an open names the
// file it read). Names are screen text, in code page 437, as the Edit menu
// and the message line show them. When the command changed nothing, no step
// is kept: true when one was.
bool as_step(const std::function<std::string()>& name, const std::function<void()>& command);
bool as_step(std::string_view name, const std::function<void()>& command);

// A save of the table under the current file name has been made.
void note_save(std::string_view name);
// A step that changes nothing in the table (a clone write).
void note_step(std::string_view name);

// Undoes the last change, or redoes the last one undone: the name of the
// step, "" when there was none. The title and the STATUS box are redrawn;
// the saved flag is as it was then, unless a save has written another table
// to the file since, in which case it says whether the table is the one
// saved.
std::string undo_step();
std::string redo_step();
// What undo and redo would do next, "" for nothing.
std::string undo_name();
std::string redo_name();

void reset_history();

}  // namespace menu
