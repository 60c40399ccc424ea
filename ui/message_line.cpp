/*
 * Shows one message at a time over a screen row, keeping what lay there in under until the message
 * is cleared.
 */
#include "ui/message_line.h"

#include <optional>

#include "text/shown_name.h"
#include "ui/colors.h"
#include "ui/file_panel.h"
#include "ui/screen.h"

namespace ui {

namespace {

std::string message;
std::optional<SavedArea> under;

}  // namespace

void show_message(std::string_view text)
{
    // Must come before the row is saved, or the old message would be saved as the background.
    clear_message();
    under = get_screen(MESSAGE_ROW, 0, 1, COLS);
    message = text::shorten(text, COLS - 2);
    put_area(MESSAGE_ROW, 0, 1, COLS, AREA_CHARS | AREA_ATTRS, ' ', role(MENU_TEXT));
    put_plain(MESSAGE_ROW, 1, message, role(MENU_TEXT));
}

void clear_message()
{
    if (under) put_screen(*under);
    reset_message();
}

const std::string& shown_message() { return message; }

void reset_message()
{
    under.reset();
    message.clear();
}

}  // namespace ui
