// Import CSV and Export CSV of the full screen: a CSV channel list chosen
// in the file panel (pattern *.CSV) read into the table, from the selected
// channel on or as a new table, after the user has seen what it refused and
// changed; or the channels in use written as one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channel/document.h"
#include "file/csv.h"
#include "program/state.h"

namespace dialogs {

// The pattern of the file panel for CSV lists.
inline constexpr std::string_view CSV_FILESPEC = "*.CSV";

// Lets the user choose a name (table_name with .CSV offered) and writes the
// CSV text of table there, asking first when the file exists; a file it
// replaces is kept in the backups first. written is set to the name chosen;
// true when the file was written, else false (cancelled, or after the error
// panel).
bool export_csv_file(const channel::Table& table, const std::string& table_name, program::ProgramState& view,
                     std::string& written);

// An import the user accepted.
struct AcceptedImport {
    std::string name;         // the file read
    channel::Table channels;  // the table with the rows in
    int at = -1;              // the channel the rows went to from; -1 for a new table
    file::CsvImport result;
};

// Lets the user choose a CSV list (from the directory of table_name) and
// whether its rows go into table from channel selected on or make a new
// table, reads it, then shows what the import takes, refuses and changes
// for OK or Cancel. The import when accepted; nothing when it was cancelled
// or the file could not be taken, after its error panel.
std::optional<AcceptedImport> import_csv_file(const channel::Table& table, int selected,
                                              const std::string& table_name, program::ProgramState& view);

// Where the rows go: the selected channel on (its number), or -1 for a new
// table; nothing when cancelled.
std::optional<int> csv_target_panel(int selected);

// The review of an import: its summary lines, and a list of the rows it
// refused and took with a change, which the user scrolls. True for OK.
bool csv_review_panel(const std::vector<std::string>& summary, const std::vector<std::string>& notes);

// The summary of the review: what was read and where it goes.
std::vector<std::string> review_summary(const std::string& name, const channel::Table& table,
                                        const file::CsvImport& result, int at, std::size_t width);
// The refused and changed rows in file order, each as lines of at most
// width characters (a long reason goes on indented).
std::vector<std::string> review_notes(const file::CsvImport& result, std::size_t width);

}  // namespace dialogs
