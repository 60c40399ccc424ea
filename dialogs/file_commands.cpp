// Open, save and save-as: the channel table between memory and its files.
#include "dialogs/file_commands.h"

#include "dialogs/clip_line.h"
#include "file/load_file.h"
#include "text/shown_name.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "channel/record.h"
#include "dialogs/unsaved_question.h"
#include "file/eep_file.h"
#include "file/output_file.h"
#include "os/files.h"
#include "ui/colors.h"
#include "ui/file_panel.h"
#include "ui/panels.h"
#include "ui/screen.h"

namespace dialogs {

using namespace file;

namespace {

constexpr const char* OVERWRITE = "File Exists.  Overwrite?";

// The field-hint line on row 24 while the file panel is up; the row is put
// back when it goes.
struct FieldHintLine {
    // A member initialiser runs before the constructor's body, so the row is saved before the body
    // overwrites it.
    ui::SavedArea saved = ui::get_screen(24, 0, 1, 80);
    FieldHintLine()
    {
        ui::put_area(24, 0, 1, 80, ui::AREA_CHARS | ui::AREA_ATTRS, ' ', ui::role(ui::MENU_TEXT));
        ui::put_text(24, 0, " |F1| Help  |Tab| Next Field  |Shift-Tab| Previous Field", ui::role(ui::MENU_TEXT),
                     ui::role(ui::MENU_BOLD));
    }
    ~FieldHintLine() { ui::put_screen(saved); }
    // A copy would put the row back a second time when destroyed, over whatever had been drawn
    // there since.
    FieldHintLine(const FieldHintLine&) = delete;
    FieldHintLine& operator=(const FieldHintLine&) = delete;
};

}  // namespace

// 66 is the inside width of the 68-column box that update_title draws.
std::string title_text(const std::string& name) { return text::shown_name(name, 66); }

void update_title(const std::string& filename)
{
    ui::put_box(1, 1, 11, 68, 3, ui::role(ui::MENU_BORDER));
    std::string t = title_text(filename);
    // Centres the name in the box, which starts at column 1: 20 characters begin at column 25, and
    // the full 66 at column 2, just inside the frame.
    ui::put_plain(1, 1 + (68 - static_cast<int>(t.size())) / 2, t, ui::role(ui::MENU_TEXT));
}

base::Status save_it(channel::Document& d, const os::WriteHook& fault)
{
    base::Status saved = save_text(d.filename, file::eep_text(d), nullptr, fault);
    if (saved) d.is_saved = true;
    return saved;
}

base::Status save_text(const std::string& path, std::string_view content, bool* opened, const os::WriteHook& fault)
{
    file::Output out = file::write_output(path, content, os::Special::refuse, fault);
    // Set before the error is looked at, so the caller learns it on failure too; saveas_file
    // depends on this.
    if (opened) *opened = out.opened;
    if (out.error) {
        // Kept in a variable because the text is used twice, on the panel and then moved into the
        // returned error.
        std::string text = out.error.panel_text();
        ui::error_panel(text);
        return base::fail(std::move(text));
    }
    return {};
}

void show_messages(const std::vector<file::Message>& errors)
{
    for (const Message& m : errors) ui::error_panel(panel_text(m));
}

bool open_file(channel::Document& d, channel::Clip& clip, program::ProgramState& view,
               const std::optional<std::string>& name, std::string* tried)
{
    if (!are_you_sure_dialog(d)) return false;
    // The panel works on copies, so a cancel leaves the document's name and the view's pattern
    // untouched.
    std::string new_filename = d.filename;
    std::string new_filespec = view.filespec;
    ui::Key outcome;
    {
        // The block ends the hint's life before loading starts, so row 24 is back before an error
        // panel can appear.
        FieldHintLine hint;
        if (name) {
            new_filename = *name;
            outcome = ui::key::ENTER;
        } else {
            outcome = ui::file_panel("OPEN FILE", new_filename, new_filespec, view.filename_history.entries);
        }
    }
    if (outcome == ui::key::ESC) return false;
    // Set after the cancel test but before the load, so it also names a file that is then refused.
    if (tried) *tried = new_filename;

    // The old table goes before the file is read: a refused file leaves a blank table, not the
    // previous one.
    dialogs::new_channel_list(d, clip);
    file::Loaded loaded = load_file(new_filename, os::Special::refuse);
    if (!loaded.ok()) {
        show_messages(loaded.errors);
        dialogs::new_channel_list(d, clip);
        return false;
    }
    // The file has no line for bs and expansion: they keep what the radio
    // last gave.
    program::Settings kept = d.settings;
    // Replaces the whole document, settings included, which is why kept was copied beforehand.
    d = std::move(loaded.document);
    d.settings.bs = kept.bs;
    // Expansion is held to at least 1: a kept 0 becomes 1, a kept 3 stays 3.
    d.settings.expansion = kept.expansion < 1 ? 1 : kept.expansion;
    view.filespec = new_filespec;
    update_title(d.filename);
    return true;
}

bool save_file(channel::Document& d, const os::WriteHook& fault)
{
    const std::string& name = d.filename;
    // The tests run left to right, so the question comes up only for an existing name that is no
    // directory. A directory goes on unasked to the write, which reports the failure.
    if (!os::exists(name) || is_directory(name) || ui::confirmation_panel(8, OVERWRITE)) return save_it(d, fault).ok();
    return false;
}

ui::Key choose_file(std::string_view title, std::string& path, std::string& filespec,
                    std::vector<std::string>& history)
{
    FieldHintLine hint;
    // The outcome is fixed before hint is destroyed, so the caller gets the screen with row 24
    // already restored.
    return ui::file_panel(title, path, filespec, history);
}

bool overwrite_refused(const std::string& name)
{
    return os::exists(name) && !is_directory(name) && !ui::confirmation_panel(8, OVERWRITE);
}

bool saveas_file(channel::Document& d, program::ProgramState& view)
{
    std::string new_filename = d.filename;
    std::string new_filespec = view.filespec;
    ui::Key outcome = choose_file("SAVE FILE AS", new_filename, new_filespec, view.filename_history.entries);
    if (outcome == ui::key::ESC) return false;
    if (overwrite_refused(new_filename)) return false;
    // The name and the title change only once the file could be created;
    // the old file is not emptied first, so a save that fails loses nothing.
    bool opened = false;
    base::Status saved = save_text(new_filename, file::eep_text(d), &opened);
    // Two kinds of failure part here. If the file could not be created, the document keeps its old
    // name. If it was created but the write failed, the new name and title stand, is_saved is left
    // as it was, and the result is false.
    if (!opened) return false;
    d.filename = new_filename;
    view.filespec = new_filespec;
    update_title(d.filename);
    if (saved) d.is_saved = true;
    return saved.ok();
}

}  // namespace dialogs
