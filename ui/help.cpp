#include "ui/help.h"

#include <utility>

namespace ui {

namespace {

HelpHandler& handler()
{
    static HelpHandler installed;
    return installed;
}

}  // namespace

void set_help_handler(HelpHandler h) { handler() = std::move(h); }

void help_system(std::string_view context)
{
    // A copy: the help may install another handler while it is shown.
    if (HelpHandler h = handler()) h(context);
}

}  // namespace ui
