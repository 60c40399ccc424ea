#include "menu/history.h"

#include <algorithm>

#include "dialogs/file_commands.h"
#include "dialogs/status_box.h"
#include "menu/session.h"

namespace menu {

namespace {

bool same_content(const channel::Document& a, const channel::Document& b)
{
    return a.channels == b.channels && a.settings == b.settings && a.filename == b.filename &&
           a.radio_image == b.radio_image;
}

// The session's document as a step keeps it: shared with the last snapshot
// when that is the document the session holds, else a copy of its own.
Snapshot take_snapshot(Session& s)
{
    History& h = s.history;
    if (!h.latest || !(*h.latest == s.doc)) h.latest = std::make_shared<const channel::Document>(s.doc);
    return {h.latest, h.saves};
}

// Puts back the document of snap; the file name only when the step changed
// it (an open), never for one that did not: a save or a Save as since is no
// step, and the name it gave stays the target of F2.
void put_back(Session& s, const Step& step, const Snapshot& snap)
{
    History& h = s.history;
    std::string name = s.doc.filename;
    s.doc = *snap.doc;
    if (step.before.doc->filename == step.after.doc->filename) s.doc.filename = name;
    if (snap.saves == h.saves && snap.doc->filename == s.doc.filename) s.doc.is_saved = snap.doc->is_saved;
    else s.doc.is_saved = h.on_disk && same_content(s.doc, *h.on_disk->doc);
    if (s.doc == *snap.doc) h.latest = snap.doc;
    dialogs::update_title(s.doc.filename);
    dialogs::update_status(s.doc.settings, s.com_port);
}

void push(History& h, Step step)
{
    auto& steps = h.steps;
    steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(h.done), steps.end());
    steps.push_back(std::move(step));
    // Forget the oldest changes beyond the limit, with the steps before them.
    auto changes = [&] { return std::count_if(steps.begin(), steps.end(), [](const Step& s) { return s.changes; }); };
    while (static_cast<std::size_t>(changes()) > HISTORY_STEPS) {
        auto first = std::find_if(steps.begin(), steps.end(), [](const Step& s) { return s.changes; });
        steps.erase(steps.begin(), first + 1);
    }
    h.done = steps.size();
}

// The change that undo would undo, or redo redo.
std::optional<std::size_t> undoable(const History& h)
{
    for (std::size_t i = h.done; i-- > 0;)
        if (h.steps[i].changes) return i;
    return std::nullopt;
}

std::optional<std::size_t> redoable(const History& h)
{
    for (std::size_t i = h.done; i < h.steps.size(); ++i)
        if (h.steps[i].changes) return i;
    return std::nullopt;
}

}  // namespace

bool as_step(Session& s, const std::function<std::string()>& name, const std::function<void()>& command)
{
    Snapshot before = take_snapshot(s);
    command();
    Snapshot after = take_snapshot(s);
    if (same_content(*before.doc, *after.doc)) return false;
    push(s.history, Step{name(), true, std::move(before), std::move(after)});
    return true;
}

bool as_step(Session& s, std::string_view name, const std::function<void()>& command)
{
    return as_step(s, [name] { return std::string(name); }, command);
}

void note_save(Session& s, std::string_view name)
{
    ++s.history.saves;
    s.history.on_disk = take_snapshot(s);
    note_step(s, name);
}

void note_step(Session& s, std::string_view name)
{
    History& h = s.history;
    auto& steps = h.steps;
    // It is kept in place: what was undone can still be redone after it.
    steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(h.done), Step{std::string(name), false, {}, {}});
    ++h.done;
    // Saves and writes without changes between them are not kept for ever.
    while (steps.size() > 2 * HISTORY_STEPS) {
        auto oldest = std::find_if(steps.begin(), steps.end(), [](const Step& st) { return !st.changes; });
        if (oldest == steps.end()) break;
        if (static_cast<std::size_t>(oldest - steps.begin()) < h.done) --h.done;
        steps.erase(oldest);
    }
}

std::string undo_step(Session& s)
{
    std::optional<std::size_t> i = undoable(s.history);
    if (!i) return "";
    s.history.done = *i;
    const Step& step = s.history.steps[*i];
    put_back(s, step, step.before);
    return step.name;
}

std::string redo_step(Session& s)
{
    std::optional<std::size_t> i = redoable(s.history);
    if (!i) return "";
    s.history.done = *i + 1;
    const Step& step = s.history.steps[*i];
    put_back(s, step, step.after);
    return step.name;
}

std::string undo_name(const Session& s)
{
    std::optional<std::size_t> i = undoable(s.history);
    return i ? s.history.steps[*i].name : "";
}

std::string redo_name(const Session& s)
{
    std::optional<std::size_t> i = redoable(s.history);
    return i ? s.history.steps[*i].name : "";
}

}  // namespace menu
