// The file-selection panel: a name field, the pattern, and a list of the
// directory's sub-directories and matching files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/keys.h"

namespace ui {

// DOS file-name matching: case ignored, '?' one character, '*' any run of
// characters, and a pattern ending in ".*" also matches a name without a
// dot ("*.*" matches every name).
bool match_filespec(std::string_view pattern, std::string_view name);

// One entry of the panel's list.
struct DirEntry {
    std::string name;
    bool directory = false;
    std::string label() const { return directory ? name + "/" : name; }
    bool operator==(const DirEntry&) const = default;
};

// What the panel lists for dir: ".." (except at the root), the
// sub-directories and then the files matching filespec, each group in
// name order with case ignored; names beginning with a dot are left out.
// On failure the list is empty and error holds the reason.
std::vector<DirEntry> list_directory(const std::string& dir, std::string_view filespec, std::string& error);

// Lets the user choose a file. Returns key::ENTER with path and filespec
// holding the choice (the chosen name added to history), or key::ESC with
// all three unchanged. path may be typed, picked from the list, or taken
// from history with Up and Down in the name field.
Key file_panel(std::string_view title, std::string& path, std::string& filespec,
               std::vector<std::string>& history);

}  // namespace ui
