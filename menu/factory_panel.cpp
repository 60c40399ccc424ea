// The factory options dialog: IF frequency and heterodyne side.
#include "menu/panels.h"
#include "program/state.h"
#include "ui/field_loop.h"

namespace menu {

// True means the dialog was accepted, even when both choices are as before; on false, settings is
// untouched.
bool factory_panel(program::Settings& settings)
{
    // The two radio sets must stay first and in this order, as their choices are read back below
    // by index.
    ui::Panel p{2, 2, 15, 36, "Factory options specify",
                {{2, 2, "|I|F Frequency:"}, {6, 2, "|H|eterodyne:"}},
                {ui::radio_field(3, 3, 2, 9, {"21.7", "30.85"}, settings.ifreq, ui::alt_key('i')),
                 ui::radio_field(7, 3, 2, 9, {"Lower", "Upper"}, settings.hetero, ui::alt_key('h')),
                 ui::ok_button(3, 22), ui::cancel_button(5, 22), ui::help_button(7, 22)},
                "FACTORY_OPTIONS", false};
    if (!ui::run_fields(p)) return false;
    // What is stored is the number of the chosen option, not the frequency, so reordering the
    // options changes what saved settings mean.
    settings.ifreq = static_cast<std::int16_t>(p.fields[0].selection);
    settings.hetero = static_cast<std::int16_t>(p.fields[1].selection);
    return true;
}

}  // namespace menu
