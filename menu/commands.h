// The commands that the menus' items and the main loop's keys run, by the
// menus' return values.
#pragma once

namespace menu {

enum Command : int {
    NEW = 10, OPEN = 11, SAVE = 12, SAVE_AS = 13, EXIT = 14,
    READ = 20, WRITE = 21,
    COM_PORT = 30, LCD_DISPLAY = 31, DISPLAY_MODE = 32, USER_SETTINGS = 33, FACTORY_OPTIONS = 34,
    HELP_ON_HELP = 40, CONTENTS = 41, INDEX = 42,
    COPY = 50, PASTE = 51, DELETE_CLIP = 52, UNDO = 53, REDO = 54,
    INSERT = 55, REMOVE = 56, MOVE_UP = 57, MOVE_DOWN = 58, SORT = 59,
    EDIT_CHANNEL = 60, BLANK_CHANNEL = 61,  // the main loop's Enter and Del
};

// Runs a command on the channel selected in the list. Each change it makes
// to the table, the settings or the file name is one step of the undo
// history, and the message line says what it did. 0 for Exit (a quit
// request), else 1; any other number does nothing.
int run_command(int command);

}  // namespace menu
