#include "app/reset_all.h"

#include "channel/record.h"
#include "clone/clone.h"
#include "file/eep_file.h"
#include "image/layout.h"
#include "menu/history.h"
#include "os/atomic_write.h"
#include "program/paths.h"
#include "program/state.h"
#include "serial/port.h"
#include "ui/colors.h"
#include "ui/help.h"
#include "ui/message_line.h"
#include "ui/screen.h"
#include "ui/terminal.h"

namespace app {

void reset_all()
{
    os::set_write_hook({});
    ui::reset_screen();
    ui::reset_input();
    ui::reset_message();
    ui::reset_help();
    ui::use_colour(true);
    program::reset_state();
    program::reset_com_devices();
    channel::reset_channels();
    serial::reset_serial();
    file::reset_staging();
    cloning::reset_clone();
    menu::reset_history();
}

}  // namespace app
