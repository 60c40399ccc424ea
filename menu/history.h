// The undo history: each command that changes the channel table, the
// settings or the file name is one step, undone and redone whole. A save and
// a clone write stay in the history as steps that change nothing; undo and
// redo pass over them.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channel/document.h"

namespace menu {

struct Session;

// The changes kept; older ones are forgotten.
constexpr std::size_t HISTORY_STEPS = 100;

// What a step puts back: the document, and how many saves had been made
// when it was taken. A document between two steps is kept once: the step
// that ended with it and the one that began from it share it.
struct Snapshot {
    std::shared_ptr<const channel::Document> doc;
    unsigned saves = 0;
};

struct Step {
    std::string name;
    bool changes = true;  // false for a save or a write
    Snapshot before, after;
};

struct History {
    std::vector<Step> steps;
    std::size_t done = 0;             // steps[0, done) are in effect
    unsigned saves = 0;
    std::optional<Snapshot> on_disk;  // what the last save wrote
    // The document of the last snapshot taken or put back, which the next
    // one shares when the session still holds it.
    std::shared_ptr<const channel::Document> latest;
};

// Runs command as one step; name is asked for afterwards (an open names the
// file it read). Names are screen text, in code page 437, as the Edit menu
// and the message line show them. When the command changed nothing, no step
// is kept: true when one was.
bool as_step(Session& s, const std::function<std::string()>& name, const std::function<void()>& command);
bool as_step(Session& s, std::string_view name, const std::function<void()>& command);

// A save of the document under its file name has been made.
void note_save(Session& s, std::string_view name);
// A step that changes nothing in the document (a clone write).
void note_step(Session& s, std::string_view name);

// Undoes the last change, or redoes the last one undone: the name of the
// step, "" when there was none. What the step changed comes back: the table
// and the settings, and the file name only when the step changed it (an
// open). The title and the STATUS box are redrawn; the saved flag is as it
// was then, unless a save has written another table to the file since, in
// which case it says whether the table is the one saved.
std::string undo_step(Session& s);
std::string redo_step(Session& s);
// What undo and redo would do next, "" for nothing.
std::string undo_name(const Session& s);
std::string redo_name(const Session& s);

}  // namespace menu
