// Import CSV and Export CSV: the file panel, the file read or written, and
// the import's dialogs in their order.
#include "dialogs/csv_commands.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "dialogs/file_commands.h"
#include "file/eep_file.h"
#include "file/output_file.h"
#include "os/files.h"
#include "ui/panels.h"

namespace dialogs {

using namespace file;

namespace {

constexpr const char* NOT_IMPORTED = "CSV File Not Imported";

// The width of the review's summary and of its list's entries.
constexpr std::size_t SUMMARY_W = 72, NOTES_W = 70;

// The name a table's list is offered under: its own with .CSV.
std::string csv_name(const std::string& table_name)
{
    std::filesystem::path p(table_name);
    p.replace_extension(".CSV");
    return p.string();
}

// Where the panel starts for an import: the directory of the table's file.
std::string import_start(const std::string& table_name)
{
    std::filesystem::path dir = std::filesystem::path(table_name).parent_path();
    return dir.empty() ? std::string() : (dir / "").string();
}

// The text of the list name, no larger than a channel list can be; false
// after the error panel said why.
bool read_list(const std::string& name, std::string& text)
{
    std::string reason;
    os::Fd fd = os::open_for_reading(name, os::Special::refuse, reason);
    if (!fd) {
        if (reason.empty()) reason = std::strerror(errno);
        ui::error_panel(file::FileError{"File Not Found or Cannot Open File", name, reason}.panel_text());
        return false;
    }
    bool more = false;
    if (!os::read_all(fd.get(), text, file::CSV_BYTES_MAX, more, reason)) {
        ui::error_panel(file::FileError{"Cannot Read File", name, reason}.panel_text());
        return false;
    }
    if (std::string why = file::csv_size_error(text, more); !why.empty()) {
        ui::error_panel(file::FileError{NOT_IMPORTED, name, why + "; nothing was imported"}.panel_text());
        return false;
    }
    return true;
}

}  // namespace

int export_csv_file(const channel::Table& table, const std::string& table_name, program::ProgramState& view,
                    std::string& written)
{
    std::string name = csv_name(table_name);
    std::string filespec(CSV_FILESPEC);
    if (choose_file("EXPORT CSV FILE", name, filespec, view.filename_history.entries) == ui::key::ESC) return 0;
    written = name;
    if (overwrite_refused(name)) return 0;
    return save_text(name, file::csv_text(table));
}

std::optional<AcceptedImport> import_csv_file(const channel::Table& table, int selected,
                                              const std::string& table_name, program::ProgramState& view)
{
    std::string name = import_start(table_name);
    std::string filespec(CSV_FILESPEC);
    if (choose_file("IMPORT CSV FILE", name, filespec, view.filename_history.entries) == ui::key::ESC)
        return std::nullopt;
    std::optional<int> at = csv_target_panel(selected);
    if (!at) return std::nullopt;
    std::string text;
    if (!read_list(name, text)) return std::nullopt;

    file::CsvImport result = file::read_csv(text, *at);
    if (!result.ok()) {
        ui::error_panel(file::FileError{NOT_IMPORTED, name, result.error}.panel_text());
        return std::nullopt;
    }
    std::vector<std::string> summary = review_summary(name, table, result, *at, SUMMARY_W);
    if (!csv_review_panel(summary, review_notes(result, NOTES_W)) || result.imported == 0) return std::nullopt;
    channel::Table channels = *at >= 0 ? file::merge_csv(table, result, *at) : result.records;
    return AcceptedImport{name, channels, *at, std::move(result)};
}

}  // namespace dialogs
