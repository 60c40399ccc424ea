// The two dialogs of Import CSV: where the rows go, and the review of what
// the import takes, refuses and changes.
#include <algorithm>

#include "channel/organise.h"
#include "dialogs/csv_commands.h"
#include "os/printable.h"
#include "text/format.h"
#include "text/shown_name.h"
#include "ui/colors.h"
#include "ui/field_loop.h"
#include "ui/file_panel.h"
#include "ui/panels.h"
#include "ui/screen.h"

namespace dialogs {

using namespace file;

namespace {

// The review dialog: its summary lines above the list of notes.
constexpr int REVIEW_ROW = 1, REVIEW_COL = 2, REVIEW_H = 22, REVIEW_W = 76;
// Rows and columns here count from the dialog's own corner. Summary rows 2 to 5 leave row 6 free
// above the list's label on row 7.
constexpr int SUMMARY_ROW = 2, SUMMARY_LINES = 4;
constexpr int LIST_ROW = 8, LIST_H = 10, LIST_W = 72;
constexpr int BUTTON_ROW = 19;

// Text from the file as the screen can show it: control characters written
// out, each character in CP437.
std::string shown(std::string_view text) { return text::shown_name(os::printable(text)); }

// text broken into lines of at most width characters, the lines after the
// first indented.
void add_wrapped(std::vector<std::string>& lines, std::string_view text, std::size_t width, std::string_view indent)
{
    // At least one line must come back, even for empty text, since first[0] is read unchecked.
    std::vector<std::string> first = text::wrap_text(text, width);
    lines.push_back(first[0]);
    if (first.size() == 1) return;
    // The first line is taken to be a prefix of text, so its length marks where the rest begins;
    // min keeps substr from throwing should the line be longer than the text.
    std::string_view rest = text.substr(std::min(first[0].size(), text.size()));
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    // The rest is wrapped again, narrower, so that indent and line together keep to width: 70 with
    // an indent of 4 leaves 66. The indent must be shorter than width, or the unsigned subtraction
    // wraps round.
    for (std::string& l : text::wrap_text(rest, width - indent.size())) lines.push_back(std::string(indent) + l);
}

}  // namespace

// Builds two paragraphs, what was read and where it goes, each wrapped on its own. The review
// panel draws only the first four lines, so longer wording here can be cut off there.
std::vector<std::string> review_summary(const std::string& name, const channel::Table& table,
                                        const CsvImport& result, int at, std::size_t width)
{
    std::vector<std::string> lines;
    add_wrapped(lines, text::shown_name(name, 40) + ": " + file::import_summary(result), width, "");
    std::string where;
    // Tested first because the range below needs at least one row: with none, it would end before
    // it starts.
    if (result.imported == 0) {
        where = "No row of it can be imported: the table stays as it is.";
    } else if (at >= 0) {
        // Five rows imported at channel 10 fill channels 10 to 14.
        channel::Range r{at, at + result.imported - 1};
        int replaced = 0;
        for (int n = r.first; n <= r.last; ++n) {
            const std::string& now = table[static_cast<std::size_t>(n)];
            // Both tables are indexed by the target channel. A filled channel whose record the
            // import leaves identical is not counted, so the user is told only of real losses.
            if (!channel::is_blank_record(now) && now != result.records[static_cast<std::size_t>(n)]) ++replaced;
        }
        where = std::string(r.size() == 1 ? "Into channel " : "Into channels ") + channel::range_text(r) +
                " of this table, its other channels and its settings kept";
        where += replaced ? "; " + text::counted(static_cast<std::size_t>(replaced), "filled channel", "filled channels") +
                                (replaced == 1 ? " there is" : " there are") + " replaced."
                          : ".";
    } else {
        // A new table drops the old one whole, so the count covers all of it and not just the
        // channels that rows go to.
        int in_use = channel::channels_in_use(table);
        where = "As a new table: each row goes to its Location and every other channel is blank";
        where += in_use ? " (the " + channel::count_text(in_use) + " in use now go); the settings are kept."
                        : "; the settings are kept.";
    }
    add_wrapped(lines, where, width, "");
    return lines;
}

std::vector<std::string> review_notes(const CsvImport& result, std::size_t width)
{
    // The pointers refer into result, which outlives this list; nothing is copied until the lines
    // are built.
    std::vector<std::pair<const CsvRefusal*, const char*>> notes;
    for (const CsvRefusal& r : result.refused) notes.emplace_back(&r, "refused: ");
    for (const CsvRefusal& r : result.warnings) notes.emplace_back(&r, "changed: ");
    // Stable, so a line that has both kinds of note keeps its refusal ahead of its change, the
    // order they were added in.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const auto& a, const auto& b) { return a.first->line < b.first->line; });
    std::vector<std::string> lines;
    for (const auto& [r, kind] : notes)
        add_wrapped(lines, text::format("Line %d: %s", r->line, kind) + shown(r->reason), width, "    ");
    // Gives the list one entry to show and select when there is nothing to report.
    if (lines.empty()) lines.emplace_back("No row was refused or changed.");
    return lines;
}

std::optional<int> csv_target_panel(int selected)
{
    std::string here = text::format("From the |s|elected channel, %03d, on", selected);
    ui::Field where = ui::radio_field(3, 3, 2, 40, {here, "As a |n|ew table"}, 1, ui::alt_key('i'));
    where.option_keys = {ui::alt_key('s'), ui::alt_key('n')};
    ui::Panel p{7, 14, 8, 52, "IMPORT CSV", {{2, 2, "|I|mport the rows:"}},
                {where, ui::ok_button(6, 4), ui::cancel_button(6, 18), ui::help_button(6, 35)},
                "CSV_IMPORT", true};
    if (!ui::run_fields(p)) return std::nullopt;
    // Options count from 1, and the first is preselected. The second gives -1, which differs from
    // the empty result of a cancelled dialog.
    return p.fields[0].selection == 2 ? -1 : selected;
}

bool csv_review_panel(const std::vector<std::string>& summary, const std::vector<std::string>& notes)
{
    // The callback reads notes by reference, which holds because the dialog is over before this
    // function returns.
    ui::Panel p{REVIEW_ROW, REVIEW_COL, REVIEW_H, REVIEW_W, "IMPORT CSV", {{LIST_ROW - 1, 2, "|R|ows refused and changed:"}},
                {ui::list_field(LIST_ROW, 2, LIST_H, LIST_W,
                                [&notes](int i) { return std::string_view(notes[static_cast<std::size_t>(i)]); },
                                static_cast<int>(notes.size()), 1, 1, ui::alt_key('r')),
                 ui::ok_button(BUTTON_ROW, 12), ui::cancel_button(BUTTON_ROW, 30), ui::help_button(BUTTON_ROW, 50)},
                "CSV_IMPORT", true};
    // The summary may hold any character of a file name, '|' too: it is
    // drawn as it is.
    p.opened = [&summary](const ui::Dialog& d) {
        // Lines past the fourth are dropped to keep them off the list's label, and each is cut to
        // 72 characters, leaving two columns free at either side.
        for (std::size_t i = 0; i < summary.size() && i < SUMMARY_LINES; ++i)
            ui::put_plain(d.win.row + SUMMARY_ROW + static_cast<int>(i), d.win.col + 2,
                          summary[i].substr(0, REVIEW_W - 4), ui::role(ui::MENU_TEXT));
    };
    return ui::run_fields(p);
}

}  // namespace dialogs
