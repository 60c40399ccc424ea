/*
 * Builds the Sort dialog, runs it and turns the selected options into a SortChoice. Selections
 * count from 1, and the code after the dialog finds the two radio fields by their place in the
 * panel.
 */
#include "dialogs/sort_panel.h"

#include <string>
#include <vector>

#include "ui/field_loop.h"

namespace dialogs {

using namespace channel;

std::optional<SortChoice> sort_panel(channel::Range in_use, std::optional<channel::Range> marked)
{
    // The options' texts live while the dialog runs.
    std::string all = "|A|ll in use, " + range_text(in_use);
    // Declared outside the if below because ranges keeps only a view of it.
    std::string mark = marked ? "|M|arked, " + range_text(*marked) : std::string();
    std::vector<std::string_view> ranges = {all};
    std::vector<ui::Key> range_keys = {ui::alt_key('a')};
    if (marked) {
        ranges.push_back(mark);
        range_keys.push_back(ui::alt_key('m'));
    }
    ui::Field range = ui::radio_field(3, 3, 2, 30, ranges, marked ? 2 : 1, ui::alt_key('c'));
    range.option_keys = range_keys;
    ui::Field order = ui::radio_field(7, 3, 3, 34, {"|F|requency", "Frequency, then |t|one", "|K|eep it, close the gaps"},
                                      1, ui::alt_key('o'));
    order.option_keys = {ui::alt_key('f'), ui::alt_key('t'), ui::alt_key('k')};
    // range must stay field 0 and order field 1, as the lines after run_fields read them by index.
    ui::Panel p{5, 14, 12, 52, "Sort channels", {{2, 2, "|C|hannels:"}, {6, 2, "|O|rder:"}},
                {range, order, ui::ok_button(3, 38), ui::cancel_button(5, 38), ui::help_button(7, 38)},
                "SORT", false};
    if (!ui::run_fields(p)) return std::nullopt;
    static constexpr SortKey keys[] = {SortKey::FREQUENCY, SortKey::FREQUENCY_TONE, SortKey::KEEP_ORDER};
    SortChoice c;
    c.range = p.fields[0].selection == 2 && marked ? *marked : in_use;
    int k = p.fields[1].selection;
    // The keys stand in the order of the option texts: selection 2 gives keys[1], FREQUENCY_TONE.
    // A selection outside 1 to 3 falls back to FREQUENCY.
    c.key = k >= 1 && k <= 3 ? keys[k - 1] : SortKey::FREQUENCY;
    return c;
}

}  // namespace dialogs
