// Open, save and save-as: the channel table between memory and its files.
#include "file/file_commands.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

#include "channel/record.h"
#include "file/eep_file.h"
#include "file/unsaved_question.h"
#include "os/atomic_write.h"
#include "program/state.h"
#include "program/status_box.h"
#include "ui/colors.h"
#include "ui/file_panel.h"
#include "ui/panels.h"
#include "ui/screen.h"

namespace file {

namespace {

constexpr const char* OVERWRITE = "File Exists.  Overwrite?";

// The field-hint line on row 24 while the file panel is up; the row is put
// back when it goes.
struct FieldHintLine {
    // Members are initialised before the constructor's body runs, so this holds the row as it was
    // before it is blanked.
    ui::SavedArea saved = ui::get_screen(24, 0, 1, 80);
    FieldHintLine()
    {
        ui::put_area(24, 0, 1, 80, ui::AREA_CHARS | ui::AREA_ATTRS, ' ', ui::role(ui::MENU_TEXT));
        ui::put_text(24, 0, " |F1| Help  |Tab| Next Field  |Shift-Tab| Previous Field", ui::role(ui::MENU_TEXT),
                     ui::role(ui::MENU_BOLD));
    }
    ~FieldHintLine() { ui::put_screen(saved); }
    // A copy would put the row back a second time, over whatever had been drawn there since.
    FieldHintLine(const FieldHintLine&) = delete;
    FieldHintLine& operator=(const FieldHintLine&) = delete;
};

// Any failure of stat counts as absent, not only a missing file.
bool exists(const std::string& name)
{
    struct stat st;
    return ::stat(name.c_str(), &st) == 0;
}

// An open stream, closed once when it goes.
struct InputFile {
    std::FILE* fp = nullptr;
    // fp stays null when the open fails, so it must be tested before use, as load_file does.
    explicit InputFile(const std::string& name) : fp(std::fopen(name.c_str(), "rb")) {}
    ~InputFile()
    {
        if (fp) std::fclose(fp);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
};

}  // namespace

Loaded load_file(const std::string& name)
{
    // fopen may open a directory for reading and fail only at the first read, so directories are
    // turned away first and get the same message as a file that cannot be opened.
    if (!is_directory(name)) {
        InputFile f(name);
        if (f.fp) {
            LineReader in(f.fp);
            return read_eep(in);
        }
    }
    Loaded r;
    r.errors.push_back({"File Not Found or Cannot Open File", 0});
    return r;
}

int is_directory(const std::string& name)
{
    struct stat st;
    return ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

std::string title_text(const std::string& name) { return ui::shorten(name, 66); }

void update_title()
{
    ui::put_box(1, 1, 11, 68, 3, ui::role(ui::MENU_BORDER));
    std::string t = title_text(program::state.filename);
    // Centres the title in the 68 columns from column 1: 10 characters start at 1 + 58 / 2 = 30,
    // and 66 characters at column 2.
    ui::put_plain(1, 1 + (68 - static_cast<int>(t.size())) / 2, t, ui::role(ui::MENU_TEXT));
}

// Returns 1 when a file was loaded, and 0 after a refused question, Esc or a file with errors. The
// name and filespec are worked on as copies and stored only after a good load.
int open_file(const std::optional<std::string>& name)
{
    if (!are_you_sure_dialog()) return 0;
    std::string new_filename = program::state.filename;
    std::string new_filespec = program::state.filespec;
    ui::Key outcome;
    {
        // The block ends the hint line's life as soon as the name is settled, so row 24 is back
        // before any message panel is shown.
        FieldHintLine hint;
        if (name) {
            new_filename = *name;
            outcome = ui::key::ENTER;
        } else {
            outcome = ui::file_panel("OPEN FILE", new_filename, new_filespec, program::state.filename_history.entries);
        }
    }
    if (outcome == ui::key::ESC) return 0;

    channel::new_channel_list();
    Loaded loaded = load_file(new_filename);
    if (!loaded.ok()) {
        show_messages(loaded.errors);
        channel::new_channel_list();
        return 0;
    }
    // The records are moved out, so loaded.records must not be read after this.
    channel::channel_list = std::move(loaded.records);
    staging = loaded.staging;
    program::state.filename = new_filename;
    program::state.filespec = new_filespec;
    update_title();
    apply_staging(staging, program::settings);
    // The file has no line for expansion: it keeps what the radio last gave.
    if (program::settings.expansion < 1) program::settings.expansion = 1;
    program::update_status();
    return 1;
}

void save_file()
{
    const std::string& name = program::state.filename;
    // The tests run from left to right, so the question is put only for an existing name that is
    // no directory; otherwise save_it is called without asking.
    if (!exists(name) || is_directory(name) || ui::confirmation_panel(8, OVERWRITE)) save_it();
}

void saveas_file()
{
    std::string new_filename = program::state.filename;
    std::string new_filespec = program::state.filespec;
    ui::Key outcome;
    {
        FieldHintLine hint;
        outcome = ui::file_panel("SAVE FILE AS", new_filename, new_filespec, program::state.filename_history.entries);
    }
    if (outcome == ui::key::ESC) return;
    // A No here leaves, like Esc, before the name, the filespec and the title are changed.
    if (exists(new_filename) && !is_directory(new_filename) && !ui::confirmation_panel(8, OVERWRITE)) return;
    // Only whether the file could be written is tried here: emptying it now
    // would lose it if the save then failed.
    if (!os::check_writable(new_filename).empty()) {
        ui::error_panel("Cannot Open File For Output");
        return;
    }
    // The new name is stored before save_it, which is called without one, and only after the
    // overwrite question and the write test are passed.
    program::state.filename = new_filename;
    program::state.filespec = new_filespec;
    update_title();
    save_it();
}

}  // namespace file
