#include "dialogs/unsaved_question.h"

#include "ui/panels.h"

namespace dialogs {

bool are_you_sure_dialog(const channel::Document& d)
{
    if (channel::is_blank_channel_list(d.channels) || d.is_saved) return true;
    // A yes lets the command go on; it does not count as saving: when the
    // command is then cancelled the edits are still unsaved, and the next
    // quit asks again. A command that goes on replaces the table and marks
    // it saved itself.
    return ui::confirmation_panel(8, "Channel Table Not Saved.  Are You Sure?");
}

}  // namespace dialogs
