/*
 * Carries out the menu commands and the channel list's own keys. The table near the end ties a
 * command's value to its keys, help line and function, and run_command looks the value up and
 * calls that function. The functions share one Session: New, Open, Import, Read, Edit and the
 * settings dialogs change its document inside as_step, while saves and writes are noted in the
 * history once their outcome is known. Results go to the message line. A command returns true to
 * carry on; Exit alone returns false.
 */
#include "menu/commands.h"

#include "dialogs/changes_transfer.h"
#include "dialogs/clip_line.h"
#include "dialogs/radio_transfers.h"
#include "text/format.h"
#include "text/shown_name.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "channel/clip.h"
#include "channel/organise.h"
#include "dialogs/csv_commands.h"
#include "dialogs/edit_panel.h"
#include "dialogs/file_commands.h"
#include "dialogs/status_box.h"
#include "dialogs/unsaved_question.h"
#include "file/csv.h"
#include "menu/history.h"
#include "menu/organise_commands.h"
#include "menu/panels.h"
#include "menu/session.h"
#include "program/com_devices.h"
#include "program/state.h"
#include "ui/file_panel.h"
#include "ui/help.h"
#include "ui/message_line.h"
#include "ui/panels.h"
#include "ui/screen.h"

namespace menu {

namespace {

namespace key = ui::key;
using ui::alt_key;

// A file name as a message can hold it beside its other words.
std::string shown_name(const std::string& name) { return text::shown_name(name, 48); }

std::string channel_count(const Session& s) { return channel::count_text(channel::channels_in_use(s.doc.channels)); }

// Shortened to 30 characters for messages only; the transfers are given the full name.
std::string radio_device(const Session& s) { return text::shorten(program::com_device(s.devices, s.com_port), 30); }

// channel_select counts from 1 and channels from 0, so selection 1 is channel 0.
int selected(const Session& s) { return s.view.channel_select - 1; }

bool new_table(Session& s)
{
    // The question is asked inside the step, and the table and cut buffer are handed over for
    // replacement only when it gives true.
    as_step(s, "New", [&] {
        if (dialogs::are_you_sure_dialog(s.doc)) dialogs::new_channel_list(s.doc, s.clip);
    });
    return true;
}

bool open(Session& s)
{
    // Filled by open_file with the name it worked on; still empty afterwards when nothing was
    // read.
    std::string tried;
    bool opened = false;
    // The step's name is passed as a function because tried gets its value only while the second
    // function runs; a string built here would be made from an empty name.
    bool kept = as_step(s, [&] { return "Open " + text::shown_name(tried); },
                        [&] { opened = dialogs::open_file(s.doc, s.clip, s.view, std::nullopt, &tried); });
    // The STATUS box shows the settings, and an opened table can bring others than those on the
    // screen.
    if (opened) dialogs::update_status(s.doc.settings, s.com_port);
    if (tried.empty()) return true;  // nothing was read
    if (opened) ui::show_message("Opened " + shown_name(tried) + " (" + channel_count(s) + ")");
    else if (kept) ui::show_message("Not opened: " + shown_name(tried) + "; Ctrl-Z brings back the table");
    else ui::show_message("Not opened: " + shown_name(tried));
    return true;
}

// The common end of both save commands, called only after the dialog reported success. It notes
// the save in the history under the file name, then builds the message.
void saved(Session& s)
{
    note_save(s, "Save " + text::shown_name(s.doc.filename));
    std::string said = "Saved " + shown_name(s.doc.filename) + " (" + channel_count(s) + ")";
    // A new table's name says nothing of where it went: the folder does.
    if (s.doc.filename == channel::Document{}.filename) {
        // With ec given, current_path reports a failure there instead of throwing; the message
        // then simply goes without the folder.
        std::error_code ec;
        std::string folder = std::filesystem::current_path(ec).string();
        if (!ec) {
            said += " in ";
            // The folder gets what is left of the line: the screen width less 2, less the text so
            // far. said is measured after " in " was added, so those characters are counted too.
            said += text::shown_name(folder, static_cast<std::size_t>(ui::COLS - 2) - said.size());
        }
    }
    ui::show_message(said);
}

bool save(Session& s)
{
    // A save that gives false leaves neither a note in the history nor a message from here.
    if (dialogs::save_file(s.doc)) saved(s);
    return true;
}

bool save_as(Session& s)
{
    if (dialogs::saveas_file(s.doc, s.view)) saved(s);
    return true;
}

// The rows of a CSV list into the table from the selected channel on, or
// as a new table, as one step; the settings, the file name and the cut
// buffer stay.
bool import_csv(Session& s)
{
    // The import is settled before as_step starts, so a declined one returns below without making
    // a step.
    std::optional<dialogs::AcceptedImport> got =
        dialogs::import_csv_file(s.doc.channels, selected(s), s.doc.filename, s.view);
    if (!got) return true;
    as_step(s, "Import " + text::shown_name(got->name), [&] {
        // An import that gives the very same table must not mark the document unsaved, so is_saved
        // is cleared only after this test.
        if (s.doc.channels == got->channels) return;
        s.doc.channels = got->channels;
        s.doc.is_saved = false;
    });
    int n = got->result.imported;
    int refused = static_cast<int>(got->result.refused.size());
    std::string counts = text::counted(static_cast<std::size_t>(n), "row", "rows");
    // With 3 refused rows rest begins ", 3 refused: "; with none it begins ": ".
    std::string rest = (refused ? text::format(", %d refused", refused) : "") + ": " +
                       file::placement_text(got->result, got->at < 0);
    // The file's name gives way first when the line is too short for all.
    std::string message = "Imported " + counts + " of " + shown_name(got->name) + rest;
    if (message.size() > ui::MESSAGE_WIDTH) message = "Imported " + counts + rest;
    ui::show_message(message);
    return true;
}

bool export_csv(Session& s)
{
    std::string name;
    // name is filled by the dialog and read only on success. An export adds no step to the
    // history.
    if (dialogs::export_csv_file(s.doc.channels, s.doc.filename, s.view, name))
        ui::show_message("Exported " + channel_count(s) + " to " + shown_name(name));
    return true;
}

// A read replaces the table and the settings by the radio's and keeps its
// image; the file name and the saved flag stay as they were. What the radio
// held that could not be taken arrives blank (a channel) or as no code (an
// IF frequency, written back as the radio had it), and the message counts
// only what was taken.
bool read(Session& s)
{
    // Declared outside the step because the message after it still needs how the transfer ended
    // and how many channels were taken.
    dialogs::ReadResult r;
    as_step(s, "Read from radio", [&] {
        r = dialogs::read_all(s.com_port, program::com_device(s.devices, s.com_port), s.line);
        // Without a decoded image nothing below runs, so a read that failed or was stopped leaves
        // the document as it was.
        if (!r.radio) return;
        const channel::Document& radio = r.radio->document;
        // The fields are copied one by one because the decoded document has its file name and
        // saved flag at their start values, which a whole assignment would bring in.
        s.doc.channels = radio.channels;
        s.doc.settings = radio.settings;
        s.doc.settings_from = radio.settings_from;
        // The image has to arrive together with the settings: build_write_image takes the bytes of
        // an IF frequency without a code from it.
        s.doc.radio_image = radio.radio_image;
    });
    // An end that is neither DONE nor CUT_SHORT shows no message here.
    if (r.end == dialogs::TransferResult::DONE && r.radio)
        ui::show_message("Read " + channel::count_text(r.radio->taken) + " from the radio on " + radio_device(s));
    else if (r.end == dialogs::TransferResult::CUT_SHORT)
        ui::show_message("Read stopped: the channel table is unchanged");
    return true;
}

// Asked before a write of a table whose settings are only the defaults (a
// CSV list's, a new table's); Yes leaves the radio its own.
constexpr std::string_view KEEP_SETTINGS_QUESTION =
    "The table has only the default settings.  Keep the radio's own settings?";

bool write(Session& s)
{
    const std::string device = program::com_device(s.devices, s.com_port);
    // The question is put only when the settings are the defaults; for settings from the radio or
    // the user the && skips it, keep is false and write_all is used.
    bool keep = s.doc.settings_from == channel::SettingsFrom::DEFAULTS &&
                ui::confirmation_panel(8, KEEP_SETTINGS_QUESTION);
    dialogs::TransferResult r = keep ? dialogs::write_channels(s.doc, s.com_port, device, s.line)
                                     : dialogs::write_all(s.doc, s.com_port, device, s.line);
    // Declined means no note in the history and no message.
    if (r.end == dialogs::TransferResult::DECLINED) return true;
    if (r.end == dialogs::TransferResult::DONE) {
        // Noted only now, because the step's name depends on how the transfer ended.
        note_step(s, "Write to radio");
        std::string wrote = "Wrote " + channel_count(s) + " to the radio on ";
        if (!keep) ui::show_message(wrote + radio_device(s));
        else {
            constexpr std::string_view KEPT = "; its settings kept";
            // The device name is the part that gives way: it gets what wrote and the 19 characters
            // of KEPT leave of the line, and never more than 30.
            std::size_t room = ui::MESSAGE_WIDTH - wrote.size() - KEPT.size();
            ui::show_message(wrote + text::shorten(device, std::min<std::size_t>(room, 30)) + std::string(KEPT));
        }
    } else if (!r.part_written.empty()) {
        // Tested before sent, so that the transfer's own text wins over the general line below.
        note_step(s, "Write to radio, stopped");
        ui::show_message(r.part_written);
    } else if (r.sent > 0) {
        // A stop with sent at 0 and no part_written text passes both branches: no step is noted
        // and nothing is shown here.
        note_step(s, "Write to radio, stopped");
        ui::show_message("Write stopped: the radio holds part of the new table");
    }
    return true;
}

// Write changes...: the radio read and compared, only the pages that differ
// written and read back. The table does not change; the STATUS box shows
// its settings again after the read.
bool write_changes(Session& s)
{
    dialogs::ChangesResult r =
        dialogs::write_changes(s.doc, s.com_port, program::com_device(s.devices, s.com_port), s.line);
    if (r.transfer.end == dialogs::TransferResult::DECLINED) return true;
    dialogs::update_status(s.doc.settings, s.com_port);
    // Either sign is enough for a step: entries in findings.written, or sent above 0. A run that
    // only compared adds none, yet its message is still shown.
    if (!r.findings.written.empty() || r.transfer.sent > 0) note_step(s, "Write changes to radio");
    ui::show_message(dialogs::changes_message(r, radio_device(s)));
    return true;
}

bool undo(Session& s)
{
    // undo_step does the work and returns the name of the step it took back, empty when there was
    // none.
    std::string name = undo_step(s);
    ui::show_message(name.empty() ? "Nothing to undo" : "Undid: " + name);
    return true;
}

bool redo(Session& s)
{
    // The counterpart of undo: the name is that of the step done again, empty when none was
    // waiting.
    std::string name = redo_step(s);
    ui::show_message(name.empty() ? "Nothing to redo" : "Redid: " + name);
    return true;
}

bool edit(Session& s)
{
    // Taken once, before the step, so that the step's name and the channel edited agree. Selection
    // 6 gives "Edit channel 005".
    int n = selected(s);
    as_step(s, text::format("Edit channel %3.3d", n), [&s, n] { dialogs::edit_channel(s.doc, n); });
    return true;
}

// A settings dialog as one step. A setting it changed is a change the
// unsaved-table questions ask about, as a channel's is.
bool settings_step(Session& s, std::string_view name, void (*panel)(Session&))
{
    as_step(s, name, [&] {
        // Comparing whole settings before and after means a dialog left without a change keeps
        // is_saved. Only doc.settings is compared: a change to another member of the session, such
        // as com_port, does not clear the flag by itself.
        program::Settings before = s.doc.settings;
        panel(s);
        if (!(s.doc.settings == before)) s.doc.is_saved = false;
    });
    return true;
}

// The user settings or the factory options on the document's settings; OK
// makes them the user's.
void settings_panel(Session& s, bool (*panel)(program::Settings&))
{
    // USER also stops write from asking whether to keep the radio's settings, even if OK was given
    // without changing a value.
    if (panel(s.doc.settings)) s.doc.settings_from = channel::SettingsFrom::USER;
}

bool help(std::string_view context)
{
    ui::help_system(std::string(context));
    return true;
}

// The first number of a row is the value run_command searches for and must be unique, since a
// second row with the same value would never run. The second number groups the rows by menu, with
// 0 for keys that have no menu text. An Alt letter may recur in another group but not within one,
// and it is the letter between the bars of the label, as in E|x|it. The lambdas with a comma call
// their function, drop any result and return true.
constexpr Command table[] = {
    {10, 1, false, "|N|ew", "", alt_key('n'), {}, "Create a new channel table.", nullptr, new_table},
    {11, 1, false, "|O|pen...", "<F3>", alt_key('o'), {key::F3}, "Locate and open a channel table.", nullptr, open},
    {12, 1, false, "|S|ave", "<F2>", alt_key('s'), {key::F2}, "Save the current channel table.", nullptr, save},
    {13, 1, false, "Save |a|s...", "", alt_key('a'), {}, "Save the current channel table under a new name.", nullptr,
     save_as},
    {14, 1, true, "E|x|it", "<ALT-X>", alt_key('x'), {alt_key('x')}, "Exit the EEP software package and return to DOS.",
     nullptr, [](Session&) { return false; }},
    {15, 1, true, "|I|mport CSV...", "", alt_key('i'), {},
     "Read a CSV channel list into the table, or as a new table.", nullptr, import_csv},
    {16, 1, false, "|E|xport CSV...", "", alt_key('e'), {}, "Write the channels in use as a CSV channel list.",
     nullptr, export_csv},

    {50, 2, false, "|C|opy", "<Ctrl-C>", alt_key('c'), {key::CTRL_C}, "Copy the channel data to the Cut Buffer.",
     nullptr, [](Session& s) { return copy_selection(s), true; }},
    {51, 2, false, "|P|aste", "<Ctrl-V>", alt_key('p'), {key::CTRL_V},
     "Copy the Cut Buffer data to the selected channel.", nullptr, [](Session& s) { return paste_selection(s), true; }},
    {52, 2, false, "|D|elete", "<Ctrl-D>", alt_key('d'), {key::CTRL_D}, "Clear the Cut Buffer.", nullptr,
     [](Session& s) { return dialogs::delete_clip(s.clip), true; }},
    {53, 2, true, "|U|ndo", "<Ctrl-Z>", alt_key('u'), {key::CTRL_Z},
     "Undo the last change to the channel table or the settings.", undo_name, undo},
    {54, 2, false, "|R|edo", "<Ctrl-Y>", alt_key('r'), {key::CTRL_Y}, "Redo the change last undone.", redo_name, redo},
    {55, 2, true, "|I|nsert", "<Ins>", alt_key('i'), {key::INS},
     "Insert a blank channel here; the channels below move down.", nullptr, [](Session& s) { return insert_here(s), true; }},
    {56, 2, false, "Re|m|ove", "<Alt-Del/Ctrl-K>", alt_key('m'), {key::ALT_DEL, key::CTRL_K},
     "Remove the channel or the marked ones; the channels below move up.", nullptr,
     [](Session& s) { return remove_selection(s), true; }},
    {57, 2, false, "Mo|v|e up", "<Alt-Up>", alt_key('v'), {key::ALT_UP},
     "Move the channel or the marked ones up one place.", nullptr, [](Session& s) { return move_selection(s, -1), true; }},
    {58, 2, false, "Move do|w|n", "<Alt-Down>", alt_key('w'), {key::ALT_DOWN},
     "Move the channel or the marked ones down one place.", nullptr, [](Session& s) { return move_selection(s, 1), true; }},
    {59, 2, false, "|S|ort...", "", alt_key('s'), {}, "Sort the channels in use or the marked ones by frequency.",
     nullptr, [](Session& s) { return sort_selection(s), true; }},

    {20, 3, false, "|R|ead", "", alt_key('r'), {}, "Read all channels from the radio into the channel table.", nullptr,
     read},
    {21, 3, false, "|W|rite", "", alt_key('w'), {}, "Write all channels from the channel table to the radio.", nullptr,
     write},
    {22, 3, false, "Write |c|hanges...", "", alt_key('c'), {},
     "Read the radio, show the changes, write only those pages and verify.", nullptr,
     write_changes},

    {30, 4, false, "|C|om port...", "", alt_key('c'), {}, "Specify the com port that the LNK-7 is connected to.",
     nullptr, [](Session& s) { return settings_step(s, "COM port", com_port_panel); }},
    {31, 4, false, "|L|CD Display...", "", alt_key('l'), {}, "Specify channel or frequency display for the radio.",
     nullptr, [](Session& s) { return settings_step(s, "LCD display", lcd_display_panel); }},
    {32, 4, false, "|D|isplay mode...", "", alt_key('d'), {}, "Specify VFO, MR or CALL.", nullptr,
     [](Session& s) { return settings_step(s, "Display mode", display_mode_panel); }},
    {33, 4, false, "|U|ser's settings...", "", alt_key('u'), {}, "Specify user settings.", nullptr,
     [](Session& s) { return settings_step(s, "User's settings", [](Session& t) { settings_panel(t, setting_panel); }); }},
    {34, 4, true, "|F|actory options...", "", alt_key('f'), {}, "Specify factory options.", nullptr,
     [](Session& s) { return settings_step(s, "Factory options", [](Session& t) { settings_panel(t, factory_panel); }); }},

    {40, 5, false, "|H|elp on Help", "", alt_key('h'), {}, "Explain the online help system.", nullptr,
     [](Session&) { return help("HYPE^*"); }},
    {41, 5, false, "|T|able of Contents", "", alt_key('t'), {}, "Show the table of contents for the online help.",
     nullptr, [](Session&) { return help("*"); }},
    {42, 5, false, "|I|ndex", "", alt_key('i'), {}, "Show the index for the online help.", nullptr,
     [](Session&) { return help("INDEX"); }},

    // The channel list's own keys.
    {60, 0, false, "", "", 0, {key::ENTER}, "", nullptr, edit},
    {61, 0, false, "", "", 0, {key::DEL}, "", nullptr, [](Session& s) { return blank_selection(s), true; }},
};

}  // namespace

// A view of table, not a copy; table has static storage, so the span stays valid for the whole
// run. constinit has it set up at compile time, before any dynamic initialisation could use it.
constinit const std::span<const Command> commands = table;

// Searches the table from the top and returns what the command returns. A value that no row has
// does nothing and gives true, so an unknown command cannot end the program.
bool run_command(Session& s, int value)
{
    for (const Command& c : commands)
        if (c.value == value) return c.run(s);
    return true;
}

}  // namespace menu
