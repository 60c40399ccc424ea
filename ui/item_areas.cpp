// Where the items of a dialog lie, for the mouse.
#include "ui/widgets.h"

namespace ui {

Area area_of(const Button& b) { return {b.row, b.col, 1, text_length(b.text)}; }
Area area_of(const RadioSet& rs) { return {rs.row, rs.col, rs.h, rs.w}; }
Area area_of(const StringField& f) { return {f.row, f.col, 1, f.width}; }
Area area_of(const ListBox& l) { return {l.row, l.col, l.h, l.w}; }

int clicked_area(const Key& k, const std::vector<Area>& areas)
{
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const Area& a = areas[i];
        if (clicked_in(k, a.row, a.col, a.h, a.w)) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace ui
