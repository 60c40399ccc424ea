// The list of the machine's serial devices, as eep ports finds them, from
// which the COM PORT dialog's Device... button picks the device of a port;
// below it a device or a network port's URL may be typed instead.
#include "menu/panels.h"
#include "serial/net_address.h"
#include "serial/port_finder.h"
#include "text/shown_name.h"
#include "ui/colors.h"
#include "ui/field_loop.h"
#include "ui/file_panel.h"
#include "ui/panels.h"
#include "ui/screen.h"

namespace menu {

namespace {

// Dialog position, and the rows and columns of what is in it.
constexpr int ROW = 4, COL = 4, H = 15, W = 72;
constexpr int LIST_ROW = 3, LIST_COL = 2, LIST_H = 7, LIST_W = 68;
constexpr int DETAIL_ROW = 10, DETAIL_COL = 2, DETAIL_W = 68;
constexpr int TYPED_ROW = 11, TYPED_COL = 29, TYPED_W = 41;
constexpr std::size_t TYPED_MAX = 255;
constexpr std::string_view TYPED_LABEL = "Or |t|ype a device or URL:";
constexpr std::string_view NONE_FOUND = "No serial devices found";
constexpr int BUTTON_ROW = 13;

// What the typed entry keeps: a network port's URL must be well formed.
std::optional<std::string> check_typed(const std::string& text)
{
    serial::NetAddress net;
    if (serial::is_network_port(text)) {
        if (std::string why = serial::parse_net_address(text, net); !why.empty()) {
            ui::error_panel(text + ": " + why);
            return std::nullopt;
        }
    }
    return text;
}

}  // namespace

std::optional<std::string> device_panel(int port, const std::string& current)
{
    std::vector<serial::SerialDevice> found = serial::find_serial_devices();
    std::vector<std::string> entries;
    int selected = 1;
    for (std::size_t i = 0; i < found.size(); ++i) {
        entries.push_back(text::shorten(found[i].path(), LIST_W - 2));
        if (serial::names_device(current, found[i])) selected = static_cast<int>(i) + 1;
    }
    if (found.empty()) entries.emplace_back(NONE_FOUND);
    std::string text = "Select the device of COM" + std::to_string(port) + ":";
    ui::Panel p{ROW, COL, H, W, "SERIAL DEVICES", {{1, 2, text}, {TYPED_ROW, 2, TYPED_LABEL}},
                {ui::list_field(LIST_ROW, LIST_COL, LIST_H, LIST_W,
                                [&entries](int i) { return std::string_view(entries[static_cast<std::size_t>(i)]); },
                                static_cast<int>(entries.size()), 1, selected, 0),
                 ui::string_field(TYPED_ROW, TYPED_COL, TYPED_W, TYPED_MAX, "", ui::alt_key('t'),
                                  [](const ui::Panel& q) { return check_typed(q.fields[1].text); }),
                 ui::ok_button(BUTTON_ROW, 2), ui::cancel_button(BUTTON_ROW, 13), ui::help_button(BUTTON_ROW, 26)},
                "COM_DEVICE", true};
    // Below the list: the node and what else is known of the highlighted device.
    p.follow = [&found](const ui::Dialog& d, const ui::Panel& panel) {
        if (found.empty()) return;
        const serial::SerialDevice& dev = found[static_cast<std::size_t>(panel.fields[0].selection - 1)];
        std::string detail = (dev.stable.empty() ? "" : dev.node + "  ") + serial::device_summary(dev);
        int row = d.win.row + DETAIL_ROW, col = d.win.col + DETAIL_COL;
        ui::put_area(row, col, 1, DETAIL_W, ui::AREA_CHARS | ui::AREA_ATTRS, ' ', ui::role(ui::MENU_TEXT));
        ui::put_plain(row, col, detail.substr(0, DETAIL_W), ui::role(ui::MENU_TEXT));
    };
    if (!ui::run_fields(p)) return std::nullopt;
    // What was typed wins over the list.
    if (!p.fields[1].text.empty()) return p.fields[1].text;
    if (found.empty()) return std::nullopt;
    return found[static_cast<std::size_t>(p.fields[0].selection - 1)].path();
}

}  // namespace menu
