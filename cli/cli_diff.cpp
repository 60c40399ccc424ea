// eep diff: what differs between two channel tables, each from a
// channel-table file, an image or a radio read first.
#include "cli/cli.h"
#include "cli/cli_input.h"
#include "cli/cli_json.h"
#include "cli/cli_output.h"
#include "cli/cli_tables.h"
#include "cli/cli_transfer.h"
#include "file/diff_text.h"
#include "file/eep_file.h"
#include "image/layout.h"
#include "os/standard_streams.h"
#include "text/format.h"

namespace cli {

namespace {

// What one side of the diff is: a file, or the radio on COM com at device.
struct Side {
    int com = 0;  // 0: a file
    // A file name (- for standard input) when com is 0, otherwise the device of the radio.
    std::string path;
};

// The radio on the port of side into t; false after the messages.
bool read_side(const Side& side, int timeout_s, Table& t)
{
    JobPort port = use_port(side.com, side.path);
    say("Reading the radio on " + port.name());
    // Read into a table of its own and moved into t only at the end, so t is unchanged when the
    // read fails or a block was refused. One refused block is enough to fail the side, because a
    // table with a gap could show differences that the radio does not have.
    Table held;
    int refused = 0;
    if (!read_radio_table(port, timeout_s, held, refused)) return false;
    if (refused) {
        say("eep: the radio on " + port.name() + " sent a channel or a setting that was refused");
        return false;
    }
    t = std::move(held);
    return true;
}

}  // namespace

std::string diff_text(const Table& a, const Table& b, bool utf8, int& differences)
{
    file::Differences d = file::differences(a, b, [utf8](std::string_view cp437) { return output_text(cp437, utf8); });
    std::string text;
    for (const std::string& line : d.lines) text += line + "\n";
    differences = d.count();
    return text;
}

namespace {

// The same as a JSON document: {"a": ORIGIN, "b": ORIGIN, "channels":
// [{"number", "a", "b"}], "settings": [{"name", "a", "b"}],
// "channels_differ": N, "settings_differ": M}, each origin as origin_json
// gives it.
std::string diff_json(const Table& a, const Table& b, const json::Value origins[2], int& differences)
{
    std::vector<json::Value> channels, settings;
    for (std::size_t n = 0; n < a.records.size(); ++n) {
        if (a.records[n] == b.records[n]) continue;
        int number = static_cast<int>(n);
        channels.push_back(json::object({{"number", json::number(number)},
                                         {"a", channel_json(number, a.records[n])},
                                         {"b", channel_json(number, b.records[n])}}));
    }
    std::vector<file::SettingText> sa = file::setting_texts(a.settings), sb = file::setting_texts(b.settings);
    for (std::size_t i = 0; i < sa.size(); ++i) {
        if (sa[i] == sb[i]) continue;
        auto [key, va] = setting_json(sa[i]);
        settings.push_back(json::object({{"name", json::string(key)}, {"a", va}, {"b", setting_json(sb[i]).second}}));
    }
    differences = static_cast<int>(channels.size() + settings.size());
    return json::document(json::object({{"a", origins[0]},
                                        {"b", origins[1]},
                                        {"channels", json::array(channels)},
                                        {"settings", json::array(settings)},
                                        {"channels_differ", json::number(static_cast<long long>(channels.size()))},
                                        {"settings_differ", json::number(static_cast<long long>(settings.size()))}}));
}

}  // namespace

int cli_diff(const CliArgs& args)
{
    // diff(1)'s exit status: 0 the same, 1 different, 2 trouble.
    constexpr int TROUBLE = EXIT_USAGE;
    int timeout_s = 0;
    if (!timeout_of(args, timeout_s)) return TROUBLE;
    std::vector<Side> sides;
    for (const auto& [name, value] : args.given) {
        if (name.empty()) sides.push_back({0, value});
        else if (name == "--port" || name == "--com1") sides.push_back({1, value});
        else if (name == "--com2") sides.push_back({2, value});
    }
    if (sides.size() != 2) {
        say("eep diff: give two of FILE, --port DEVICE, --com1 DEVICE and --com2 DEVICE");
        return TROUBLE;
    }
    if (!stdin_once("diff", {sides[0].com ? "" : sides[0].path, sides[1].com ? "" : sides[1].path})) return TROUBLE;
    Table t[2];
    for (std::size_t i = 0; i < 2; ++i) {
        const Side& s = sides[i];
        if (!(s.com ? read_side(s, timeout_s, t[i]) : load_table_file(s.path, t[i]))) return TROUBLE;
    }
    int differences = 0;
    const json::Value origins[2] = {origin_json(sides[0].com ? "" : sides[0].path, sides[0].com ? sides[0].path : ""),
                                    origin_json(sides[1].com ? "" : sides[1].path, sides[1].com ? sides[1].path : "")};
    std::string text = args.has("--json") ? diff_json(t[0], t[1], origins, differences)
                                          : diff_text(t[0], t[1], os::utf8_output(), differences);
    if (!print_out(text)) return TROUBLE;
    return differences ? EXIT_FAILED : EXIT_DONE;
}

}  // namespace cli
