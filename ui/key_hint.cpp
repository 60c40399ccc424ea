#include "ui/key_hint.h"

#include "ui/colors.h"
#include "ui/widgets.h"

namespace ui {

KeyHint::KeyHint(std::string_view hint) : under(get_screen(24, 0, 1, COLS)), shown(!hint.empty())
{
    if (!shown) return;
    std::uint8_t t = role(MENU_TEXT);
    put_area(24, 0, 1, COLS, AREA_CHARS | AREA_ATTRS, ' ', t);
    put_text(24, 0, hint, t, role(MENU_BOLD));
}

KeyHint::~KeyHint()
{
    if (shown) put_screen(under);
}

}  // namespace ui
