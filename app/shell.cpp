#include "app/shell.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "channel/record.h"
#include "dialogs/file_commands.h"
#include "dialogs/status_box.h"
#include "dialogs/unsaved_question.h"
#include "menu/commands.h"
#include "menu/menus.h"
#include "menu/session.h"
#include "program/config.h"
#include "program/paths.h"
#include "program/state.h"
#include "ui/colors.h"
#include "ui/help.h"
#include "ui/panels.h"
#include "ui/terminal.h"
#include "ui/widgets.h"

namespace app {

namespace {

// The keys that open the menu bar (F10) or one of its pull-downs.
struct KeyMenu {
    ui::Key key;
    int menu;  // as menu_system takes it
};
// Number 0 is the bar itself and 1 to 5 are its pull-downs in the order display_menu_bar shows
// them. A clicked entry is counted from 0, which is why run_app adds 1 to it.
constexpr KeyMenu key_menus[] = {
    {ui::key::F10, 0},     {ui::alt_key('f'), 1}, {ui::alt_key('e'), 2},
    {ui::alt_key('r'), 3}, {ui::alt_key('m'), 4}, {ui::alt_key('h'), 5},
};

// The keys that end the channel list and come back to the main loop: those
// of the commands and of the menus, and Help and Esc (which takes the mark
// away).
std::vector<ui::Key> list_keys()
{
    std::vector<ui::Key> keys = {ui::key::F1, ui::key::ESC};
    // Keys are gathered from the command table, so a command added there also ends the list
    // without a change here. A 0 marks an unused key slot and is skipped.
    for (const menu::Command& c : menu::commands)
        for (ui::Key k : c.keys)
            if (k != 0) keys.push_back(k);
    for (const KeyMenu& m : key_menus) keys.push_back(m.key);
    return keys;
}

constexpr const char* COLUMN_HEADER =
    "  number \xB3 Frequency \xB3  Offset  \xB3 CTCSS \xB3  TSQ  \xB3  ENC  \xB3 STEP  ";

}  // namespace

void display_menu_bar()
{
    ui::put_area(0, 0, 1, 80, ui::AREA_CHARS | ui::AREA_ATTRS, ' ', ui::role(ui::MENU_TEXT));
    ui::put_text(0, 0, "  |F|ile  |E|dit  |R|adio  |M|enu  |H|elp", ui::role(ui::MENU_TEXT),
                 ui::role(ui::MENU_BOLD));
}

void display_status_line()
{
    ui::put_area(24, 0, 1, 80, ui::AREA_CHARS | ui::AREA_ATTRS, ' ', ui::role(ui::MENU_TEXT));
    ui::put_text(24, 0,
                 " |F1| Help  |F2| Save  |F3| Open  |Del| Blank Channel  |\x11\xC4\xD9| Edit  "
                 "|Alt-X| Exit  |F10| Menu",
                 ui::role(ui::MENU_TEXT), ui::role(ui::MENU_BOLD));
}

void heading()
{
    std::uint8_t a = ui::role(ui::MENU_HIGHLIGHT);
    ui::create_window(15, 7, 8, 44, 2, a, a, "", false, false);
    for (auto [r, c] : {std::pair{16, 8}, {16, 49}, {21, 8}, {21, 49}}) ui::put_cell(r, c, 9, a);
    ui::put_text(16, 15, "EEPROM Programming Software", a, a);
    ui::put_text(17, 13, "For EEPROM Writer LNK-7 Ver.1.0", a, a);
    ui::put_text(19, 22, "KT-R70 / KT-58", a, a);
    ui::put_text(21, 14, "Copyright (C) Talvir Co., Ltd.", a, a);
}

void paint_main_screen(menu::Session& s)
{
    ui::put_area(0, 0, ui::ROWS, ui::COLS, ui::AREA_CHARS | ui::AREA_ATTRS, 0xB0, ui::background_attr());
    display_menu_bar();
    display_status_line();
    heading();
    dialogs::status(s.doc.settings, s.com_port, s.devices);
}

void run_app(menu::Session& s, const std::optional<std::string>& file)
{
    ui::Dialog d = ui::create_dialog(1, 1, 11, 68, s.doc.filename, list_keys());
    ui::put_text(2, 2, COLUMN_HEADER, ui::role(ui::MENU_TEXT), ui::role(ui::MENU_TEXT));
    ui::ListBox list = ui::create_list(
        d, 2, 1, 8, 66, [&s](int i) -> std::string_view { return s.doc.channels[static_cast<std::size_t>(i)]; },
        channel::CHANNELS, s.view.channel_start, s.view.channel_select);
    list.markable = true;
    list.moved = [&](int start, int select) {
        s.view.channel_start = start;
        s.view.channel_select = select;
        s.view.channel_mark = list.anchor;
    };
    if (file && dialogs::open_file(s.doc, s.clip, s.view, *file)) dialogs::update_status(s.doc.settings, s.com_port);

    for (;;) {
        list.start = s.view.channel_start;
        list.select = s.view.channel_select;
        list.anchor = s.view.channel_mark;
        ui::Key k = ui::dialog_list(d, list);
        bool quit = false;
        for (const menu::Command& c : menu::commands)
            for (ui::Key key : c.keys)
                if (key != 0 && k == key) quit = !c.run(s);
        for (const KeyMenu& m : key_menus)
            if (k == m.key) quit = !menu::menu_system(s, m.menu);
        switch (k) {
        case ui::key::F1: ui::help_system(""); break;
        case ui::key::ESC: s.view.channel_mark = 0; break;
        case ui::key::MOUSE:
            // A click on the menu bar opens that entry's pull-down.
            if (int i = menu::bar_entry_at(k.mouse.row, k.mouse.col); i >= 0 && ui::clicked(k))
                quit = !menu::menu_system(s, i + 1);
            break;
        default: break;
        }
        if (quit && dialogs::are_you_sure_dialog(s.doc)) break;
    }
    ui::remove_dialog(d);
}

}  // namespace app
