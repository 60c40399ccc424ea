// Import CSV and Export CSV: the file panel, the file read or written, and
// the import's dialogs in their order.
#include "dialogs/csv_commands.h"

#include <filesystem>

#include "dialogs/file_commands.h"
#include "file/csv_file.h"
#include "file/output_file.h"
#include "ui/panels.h"

namespace dialogs {

using namespace file;

namespace {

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

}  // namespace

bool export_csv_file(const channel::Table& table, const std::string& table_name, program::ProgramState& view,
                     std::string& written)
{
    std::string name = csv_name(table_name);
    std::string filespec(CSV_FILESPEC);
    if (choose_file("EXPORT CSV FILE", name, filespec, view.filename_history.entries) == ui::key::ESC) return false;
    written = name;
    if (overwrite_refused(name)) return false;
    return save_text(name, file::csv_text(table)).ok();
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
    base::Result<std::string> text = file::read_csv_file(name);
    if (!text) {
        ui::error_panel(text.error().text);
        return std::nullopt;
    }

    file::CsvImport result = file::read_csv(*text, *at);
    if (!result.ok()) {
        ui::error_panel(file::FileError{file::CSV_NOT_IMPORTED, name, result.error}.panel_text());
        return std::nullopt;
    }
    std::vector<std::string> summary = review_summary(name, table, result, *at, SUMMARY_W);
    if (!csv_review_panel(summary, review_notes(result, NOTES_W)) || result.imported == 0) return std::nullopt;
    channel::Table channels = *at >= 0 ? file::merge_csv(table, result, *at) : result.records;
    return AcceptedImport{name, channels, *at, std::move(result)};
}

}  // namespace dialogs
