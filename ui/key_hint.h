// The key-hint line, row 24, while a dialog or a question is open: only the
// keys that act there, the main screen's line back when it closes.
#pragma once

#include <string_view>

#include "ui/screen.h"
#include "ui/widgets.h"

namespace ui {

// Under a yes/no question.
inline constexpr std::string_view QUESTION_HINT =
    " |F1| Help  |Y| Yes  |N| No  |Tab| Other Button  |\x11\xC4\xD9| Push Button  |Esc| No";
// Under an error panel.
inline constexpr std::string_view ERROR_HINT = " Any key goes on";

// Shows hint on row 24 (nothing when it is empty) for as long as it lives.
struct KeyHint {
    explicit KeyHint(std::string_view hint);
    ~KeyHint();
    KeyHint(const KeyHint&) = delete;
    KeyHint& operator=(const KeyHint&) = delete;

    SavedArea under;  // row 24 as it was
    bool shown;
};

}  // namespace ui
