// The toolkit's small standard panels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ui {

// Shows text in an "ERROR" box with a tone and waits for any key; a line
// feed in text begins a new line (a file's name and the reason go below the
// message).
void error_panel(std::string_view text);

// Asks a yes/no question in a panel whose top is at row; true only for Yes.
// F1 shows the help of "CONFIRM%" and the question, or of help when given
// (for a question whose words change).
bool confirmation_panel(int row, std::string_view text, std::string_view help = {});

// Reports an error the program cannot go on from, naming the module and the
// source place, restores the terminal and ends the program.
[[noreturn]] void tcua_assertfail(const char* library, const char* source, int line);

}  // namespace ui
