/*
 * Loads a channel-table file or a radio image into the program's shared channel list and settings,
 * and shapes table lines for printing. The size and first bytes of a file choose between the two
 * loaders, whatever its name. The overload that fills a Table borrows the same shared state: it
 * saves it, loads over it, copies the result out and puts the saved state back, so no other code
 * may use that state meanwhile.
 */
#include "app/cli_tables.h"

#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstring>

#include "app/cli.h"
#include "app/cli_output.h"
#include "file/eep_file.h"
#include "image/backup.h"
#include "image/decode.h"
#include "image/layout.h"
#include "os/files.h"
#include "ui/cp437.h"
#include "ui/panels.h"

namespace app {

namespace {

constexpr std::string_view FIRST_KEYWORD = "LCD Display: ";

// Whether path is a regular file holding an image rather than a
// channel-table file. Anything else is left to the file reader, which words
// the reason it cannot be read.
bool holds_image(const std::string& path)
{
    std::string reason, head;
    os::Fd fd = os::open_for_reading(path, os::Special::refuse, reason);
    bool more = false;
    // The size is compared first, so a file of another size is turned away without being read.
    if (!fd || os::regular_size(fd.get()) != static_cast<long long>(image::IMAGE_SIZE) ||
        !os::read_all(fd.get(), head, image::IMAGE_SIZE, more, reason))
        return false;
    // The size of what was read counts too, and a text file that happens to be as long as an image
    // is told apart by its first keyword.
    return head.size() == image::IMAGE_SIZE && !head.starts_with(FIRST_KEYWORD);
}

}  // namespace

Table current_table(const std::string& name) { return Table{name, channel::channel_list, program::settings}; }

bool load_eep_file(const std::string& path)
{
    std::optional<file::Loaded> loaded = load_or_say(path);
    if (!loaded) return false;
    channel::channel_list = std::move(loaded->document.channels);
    file::apply_staging(loaded->staging, program::settings);
    return true;
}

// Returns the number of refused blocks, or -1 when the file could not be read. A positive count
// still means the table and settings were replaced.
int load_image_file(const std::string& path)
{
    image::Image img{};
    std::string reason;
    if (!image::read_image_file(path, img, reason)) {
        say(reason);
        return -1;
    }
    image::clear_unused_channels(img);
    image::Decoded d = image::decode_image(img);
    int refused = 0;
    for (const image::Finding& f : d.findings) {
        say(f.text);
        refused += f.refused;
    }
    channel::channel_list = d.document.channels;
    // The COM port belongs to this computer and not to the image, so it is carried across the
    // replacement of the settings.
    std::int16_t com_port = program::settings.com_port;
    program::settings = d.document.settings;
    program::settings.com_port = com_port;
    return refused;
}

bool load_table_file(const std::string& path)
{
    if (!holds_image(path)) return load_eep_file(path);
    int refused = load_image_file(path);
    if (refused > 0) say(path + ": a channel or a setting of the image was refused");
    return refused == 0;
}

bool load_table_file(const std::string& path, Table& t)
{
    Table kept = current_table("");
    // A block the image's decoder refuses keeps what the table held: start
    // from a blank table and the default settings.
    channel::reset_channels();
    program::Settings blank;
    blank.com_port = program::settings.com_port;
    program::settings = blank;
    bool ok = load_table_file(path);
    if (ok) t = current_table(path);
    channel::channel_list = kept.records;
    program::settings = kept.settings;
    return ok;
}

bool utf8_output()
{
    // Without this call the program stays in the "C" locale and nl_langinfo would not report the
    // user's character set.
    std::setlocale(LC_CTYPE, "");
    const char* cs = nl_langinfo(CODESET);
    return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
}

std::string output_text(std::string_view cp437, bool utf8)
{
    if (utf8) return ui::cp437_to_utf8(cp437);
    std::string out(cp437);
    for (char& c : out)
        if (static_cast<unsigned char>(c) >= 0x80) c = c == channel::BAR ? '|' : '?';
    return out;
}

namespace {

std::string without_trailing_spaces(std::string s)
{
    // For a string of spaces only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole string is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

}  // namespace

std::string channel_heading() { return without_trailing_spaces(std::string(file::column_header)); }

std::string channel_line(const std::string& record, bool dash_blank)
{
    if (dash_blank && channel::is_blank_record(record)) return record.substr(0, channel::COL_FREQ) + "-";
    return without_trailing_spaces(record);
}

}  // namespace app
