/*
 * Asks before unsaved channels are lost; a blank table or a saved one passes without a question.
 */
#include "file/unsaved_question.h"

#include "channel/record.h"
#include "program/state.h"
#include "ui/panels.h"

namespace file {

int are_you_sure_dialog()
{
    if (channel::is_blank_channel_list() || program::state.is_saved) return 1;
    if (!ui::confirmation_panel(8, "Channel Table Not Saved.  Are You Sure?")) return 0;
    // Agreeing marks the table saved, so a second call does not ask again.
    program::state.is_saved = 1;
    return 1;
}

}  // namespace file
