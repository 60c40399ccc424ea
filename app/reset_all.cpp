/*
 * Calls the modules' own resets in turn; an empty Help replaces the one installed before.
 */
#include "app/reset_all.h"

#include "hypertext/viewer.h"

#include "ui/colors.h"
#include "ui/message_line.h"
#include "ui/screen.h"
#include "ui/terminal.h"

namespace app {

void reset_all()
{
    ui::reset_screen();
    ui::reset_input();
    ui::reset_message();
    hypertext::install_help({});
    ui::use_colour(true);

}

}  // namespace app
