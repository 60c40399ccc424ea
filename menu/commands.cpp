#include "menu/commands.h"

#include <optional>
#include <string>

#include "channel/clip.h"
#include "channel/edit_panel.h"
#include "channel/organise.h"
#include "channel/record.h"
#include "clone/clone.h"
#include "file/file_commands.h"
#include "file/unsaved_question.h"
#include "menu/history.h"
#include "menu/organise_commands.h"
#include "menu/panels.h"
#include "program/paths.h"
#include "program/state.h"
#include "ui/file_panel.h"
#include "ui/help.h"
#include "ui/message_line.h"
#include "ui/panels.h"

namespace menu {

namespace {

// A file name as a message can hold it beside its other words.
std::string shown_name(const std::string& name) { return ui::shown_name(name, 48); }

std::string channel_count() { return channel::count_text(channel::channels_in_use()); }

std::string radio_device() { return ui::shorten(program::com_device(program::settings.com_port), 30); }

void open()
{
    std::string tried;
    bool opened = false;
    bool kept = as_step([&] { return "Open " + ui::shown_name(tried); },
                        [&] { opened = file::open_file(std::nullopt, &tried) == 1; });
    if (tried.empty()) return;  // nothing was read
    if (opened) ui::show_message("Opened " + shown_name(tried) + " (" + channel_count() + ")");
    else if (kept) ui::show_message("Not opened: " + shown_name(tried) + "; Ctrl-Z brings back the table");
    else ui::show_message("Not opened: " + shown_name(tried));
}

void save(int (*how)())
{
    if (!how()) return;
    note_save("Save " + ui::shown_name(program::state.filename));
    ui::show_message("Saved " + shown_name(program::state.filename) + " (" + channel_count() + ")");
}

void read()
{
    cloning::TransferResult r;
    as_step("Read from radio", [&] { r = cloning::read_all(); });
    if (r.end == cloning::TransferResult::DONE)
        ui::show_message("Read " + channel_count() + " from the radio on " + radio_device());
    else if (r.end == cloning::TransferResult::CUT_SHORT)
        ui::show_message("Read stopped: the channel table is unchanged");
}

void write()
{
    cloning::TransferResult r = cloning::write_all();
    if (r.end == cloning::TransferResult::DECLINED) return;
    if (r.end == cloning::TransferResult::DONE) {
        note_step("Write to radio");
        ui::show_message("Wrote " + channel_count() + " to the radio on " + radio_device());
    } else if (!r.part_written.empty()) {
        note_step("Write to radio, stopped");
        ui::show_message(r.part_written);
    } else if (r.sent > 0) {
        note_step("Write to radio, stopped");
        ui::show_message("Write stopped: the radio holds part of the new table");
    }
}

void undo()
{
    std::string name = undo_step();
    ui::show_message(name.empty() ? "Nothing to undo" : "Undid: " + name);
}

void redo()
{
    std::string name = redo_step();
    ui::show_message(name.empty() ? "Nothing to redo" : "Redid: " + name);
}

}  // namespace

int run_command(int command)
{
    int n = program::state.channel_select - 1;
    std::string number = ui::format("%3.3d", n);
    switch (command) {
    case NEW: as_step("New", [] { if (file::are_you_sure_dialog()) channel::new_channel_list(); }); break;
    case OPEN: open(); break;
    case SAVE: save(file::save_file); break;
    case SAVE_AS: save(file::saveas_file); break;
    case EXIT: return 0;
    case READ: read(); break;
    case WRITE: write(); break;
    case COM_PORT: as_step("COM port", com_port_panel); break;
    case LCD_DISPLAY: as_step("LCD display", lcd_display_panel); break;
    case DISPLAY_MODE: as_step("Display mode", display_mode_panel); break;
    case USER_SETTINGS: as_step("User's settings", [] { setting_panel(); }); break;
    case FACTORY_OPTIONS: as_step("Factory options", [] { factory_panel(); }); break;
    case HELP_ON_HELP: ui::help_system("HYPE^*"); break;
    case CONTENTS: ui::help_system("*"); break;
    case INDEX: ui::help_system("INDEX"); break;
    case COPY: copy_selection(); break;
    case PASTE: paste_selection(); break;
    case DELETE_CLIP: channel::delete_clip(); break;
    case UNDO: undo(); break;
    case REDO: redo(); break;
    case EDIT_CHANNEL: as_step("Edit channel " + number, [n] { channel::edit_channel(n); }); break;
    case BLANK_CHANNEL: blank_selection(); break;
    case INSERT: insert_here(); break;
    case REMOVE: remove_selection(); break;
    case MOVE_UP: move_selection(-1); break;
    case MOVE_DOWN: move_selection(1); break;
    case SORT: sort_selection(); break;
    default: break;
    }
    return 1;
}

}  // namespace menu
