// The progress dialog of a clone transfer: the page being moved, a bar of
// 34 cells and the percentage, and advice while the radio is silent.
#pragma once

#include <optional>
#include <string_view>

#include "ui/window.h"

namespace dialogs {

struct Progress {
    ui::Dialog panel;
    std::optional<ui::SavedArea> advice;  // what the advice covers, while shown
};

// Opens the dialog titled "READ" or "WRITE"; the read shows its first page
// text at once. The text cursor is hidden.
Progress create_progress(const char* title, bool page_text);
// The page line: "     Reading Page %3.3d ...     " or its writing form.
void put_page(const Progress& p, const char* format, int count);
// done / last in single precision: 7/10 is a little below 0.7.
float progress_fraction(int done, int last);
// The bar and percentage of a fraction.
void put_fraction(const Progress& p, float fraction);
// Advice below the bar: the dialog grows down by its lines, and takes its
// own size again when the advice goes.
void put_advice(Progress& p, std::string_view text);
void remove_advice(Progress& p);
void remove_progress(Progress& p);

}  // namespace dialogs
