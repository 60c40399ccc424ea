// The progress dialog of a clone transfer: the page being moved, a bar of
// 34 cells and the percentage.
#pragma once

#include "ui/window.h"

namespace cloning {

struct Progress {
    ui::Dialog panel;
};

// Opens the dialog titled "READ" or "WRITE"; the read shows its first page
// text at once. The text cursor is hidden.
Progress create_progress(const char* title, bool page_text);
// The page line: "     Reading Page %3.3d ...     " or its writing form.
void put_page(const Progress& p, const char* format, int count);
// The bar and percentage of done / last in single precision.
void put_percent(const Progress& p, int done, int last);
void remove_progress(Progress& p);

}  // namespace cloning
