#include "menu/history.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "file/file_commands.h"
#include "program/status_box.h"

namespace menu {

namespace {

struct Step {
    std::string name;
    bool changes = true;  // false for a save or a write
    Snapshot before, after;
};

std::vector<Step> steps;
std::size_t done = 0;    // steps[0, done) are in effect
unsigned saves = 0;
std::optional<Snapshot> on_disk;  // what the last save wrote

bool same_content(const Snapshot& a, const Snapshot& b)
{
    return a.table == b.table && a.settings == b.settings && a.filename == b.filename;
}

// Puts back the table and the settings of s; the file name too when the
// step changed it (an open), never for a step that did not: a save or a
// Save as since is no step, and the name it gave stays the target of F2.
void put_back(const Step& step, const Snapshot& s)
{
    channel::channel_list = s.table;
    std::int16_t com_port = program::settings.com_port;
    program::settings = s.settings;
    program::settings.com_port = com_port;
    if (step.before.filename != step.after.filename) program::state.filename = s.filename;
    Snapshot now = take_snapshot();
    if (s.saves == saves && s.filename == now.filename) program::state.is_saved = s.is_saved;
    else program::state.is_saved = on_disk && same_content(now, *on_disk) ? 1 : 0;
    file::update_title();
    program::update_status();
}

void push(Step step)
{
    steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(done), steps.end());
    steps.push_back(std::move(step));
    // Forget the oldest changes beyond the limit, with the steps before them.
    auto changes = [] { return std::count_if(steps.begin(), steps.end(), [](const Step& s) { return s.changes; }); };
    while (static_cast<std::size_t>(changes()) > HISTORY_STEPS) {
        auto first = std::find_if(steps.begin(), steps.end(), [](const Step& s) { return s.changes; });
        steps.erase(steps.begin(), first + 1);
    }
    done = steps.size();
}

// The change that undo would undo, or redo redo.
std::optional<std::size_t> undoable()
{
    for (std::size_t i = done; i-- > 0;)
        if (steps[i].changes) return i;
    return std::nullopt;
}

std::optional<std::size_t> redoable()
{
    for (std::size_t i = done; i < steps.size(); ++i)
        if (steps[i].changes) return i;
    return std::nullopt;
}

}  // namespace

Snapshot take_snapshot()
{
    Snapshot s{channel::channel_list, program::settings, program::state.filename, program::state.is_saved, saves};
    s.settings.com_port = 0;
    return s;
}

bool as_step(const std::function<std::string()>& name, const std::function<void()>& command)
{
    Snapshot before = take_snapshot();
    command();
    Snapshot after = take_snapshot();
    if (same_content(before, after)) return false;
    push(Step{name(), true, std::move(before), std::move(after)});
    return true;
}

bool as_step(std::string_view name, const std::function<void()>& command)
{
    return as_step([name] { return std::string(name); }, command);
}

void note_save(std::string_view name)
{
    ++saves;
    on_disk = take_snapshot();
    note_step(name);
}

void note_step(std::string_view name)
{
    // It is kept in place: what was undone can still be redone after it.
    steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(done), Step{std::string(name), false, {}, {}});
    ++done;
    // Saves and writes without changes between them are not kept for ever.
    while (steps.size() > 2 * HISTORY_STEPS) {
        auto oldest = std::find_if(steps.begin(), steps.end(), [](const Step& s) { return !s.changes; });
        if (oldest == steps.end()) break;
        if (static_cast<std::size_t>(oldest - steps.begin()) < done) --done;
        steps.erase(oldest);
    }
}

std::string undo_step()
{
    std::optional<std::size_t> i = undoable();
    if (!i) return "";
    done = *i;
    put_back(steps[*i], steps[*i].before);
    return steps[*i].name;
}

std::string redo_step()
{
    std::optional<std::size_t> i = redoable();
    if (!i) return "";
    done = *i + 1;
    put_back(steps[*i], steps[*i].after);
    return steps[*i].name;
}

std::string undo_name()
{
    std::optional<std::size_t> i = undoable();
    return i ? steps[*i].name : "";
}

std::string redo_name()
{
    std::optional<std::size_t> i = redoable();
    return i ? steps[*i].name : "";
}

void reset_history()
{
    steps.clear();
    done = 0;
    saves = 0;
    on_disk.reset();
}

}  // namespace menu
