// The file commands: open, save, save as, and their helpers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "channel/clip.h"
#include "file/eep_file.h"
#include "os/atomic_write.h"
#include "os/files.h"
#include "program/state.h"
#include "ui/keys.h"

namespace dialogs {

// Opens a channel-table file (name, or one chosen in the file panel with
// the pattern and names of view) into the document, emptying the cut
// buffer: true when it was read; tried, when given, is set to the name of
// the file read or tried. The document's settings take the file's, but for
// what the file has no line for (bs, expansion), kept as they were. Saves
// under the document's name; saves under a name chosen in the panel: true
// when the file was written (false when cancelled, or after the error
// panel). The caller redraws the STATUS box. fault: the failures a test
// makes (see os::WriteOptions).
bool open_file(channel::Document& d, channel::Clip& clip, program::ProgramState& view,
               const std::optional<std::string>& name, std::string* tried = nullptr);
bool save_file(channel::Document& d, const os::WriteHook& fault = {});
bool saveas_file(channel::Document& d, program::ProgramState& view);

// Writes the document to its file name and marks it saved. On failure the
// error panel says why, the file on disk stays as it was, and is_saved is
// unchanged; the error is the panel's text.
base::Status save_it(channel::Document& d, const os::WriteHook& fault = {});

// Writes a file the way save_it does (a file it replaces is kept in
// backups/files/ first; anything but a regular file is refused). On failure
// the error panel says why, the file on disk as it was, and the error is
// the panel's text: the message, then the name and the reason. opened, when
// given, is set to whether the file could be created (a failure after that
// is a failed write).
base::Status save_text(const std::string& path, std::string_view content, bool* opened = nullptr,
                       const os::WriteHook& fault = {});

// Shows every message of a file that was refused in turn in the error panel.
void show_messages(const std::vector<file::Message>& errors);

// The file panel with the field-hint line on row 24 while it is up: its
// outcome, key::ENTER with path and filespec holding the choice, or
// key::ESC.
ui::Key choose_file(std::string_view title, std::string& path, std::string& filespec,
                    std::vector<std::string>& history);

// True when a file name is there (not a directory) and the user, asked
// "File Exists.  Overwrite?", does not want it replaced.
bool overwrite_refused(const std::string& name);

// Redraws the frame and the title of the main dialog from the file name.
void update_title(const std::string& filename);

// The file name as the title shows it: shortened when it does not fit.
std::string title_text(const std::string& name);

}  // namespace dialogs
