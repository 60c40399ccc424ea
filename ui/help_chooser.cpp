// The help viewer's "SELECT HELP FILE" panel: the help files beside the
// current help file.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "ui/help.h"
#include "ui/help_panels.h"
#include "ui/widgets.h"

namespace ui {

namespace {

// Takes the extension in any letter case, so "talvir.r70" passes as well as "TALVIR.R70".
bool is_help_file_name(std::string_view name)
{
    // Without this test, size() - 4 would wrap round for a shorter name and substr would throw.
    if (name.size() < 4) return false;
    std::string ext(name.substr(name.size() - 4));
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".R70";
}

}  // namespace

// Returns the chosen name with the directory part of help_file put back before it, or nothing when
// the user leaves with a key other than Enter or there is no file to choose.
std::optional<std::string> choose_help_file()
{
    std::size_t slash = help_file.rfind('/');
    // The slash is kept: "help/A.R70" gives "help/", and a bare name gives an empty text, searched
    // as ".".
    std::string dir = slash == std::string::npos ? std::string() : help_file.substr(0, slash + 1);
    std::vector<std::string> names;
    std::error_code ec;
    // A directory that cannot be opened sets ec and gives an empty list.
    for (const auto& e : std::filesystem::directory_iterator(dir.empty() ? "." : dir, ec)) {
        std::string name = e.path().filename().string();
        if (is_help_file_name(name) && !e.is_directory(ec)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());

    Dialog d = create_dialog(5, 20, 14, 40, "SELECT HELP FILE", {key::ENTER, key::ESC});
    // The list reads names through a reference, so names must outlive it and stay unchanged from
    // here on.
    ListBox list = create_list(d, 2, 2, 9, 36,
                               [&names](int i) { return std::string_view(names[static_cast<std::size_t>(i)]); },
                               static_cast<int>(names.size()), 1, 1);
    put_dialog(d, 12, 4, "Open|<ENTER>|    Cancel|<ESC>|");
    Key k = dialog_list(d, list);
    remove_dialog(d);
    if (k != key::ENTER || names.empty()) return std::nullopt;
    // select counts from 1, names from 0.
    return dir + names[static_cast<std::size_t>(list.select - 1)];
}

}  // namespace ui
