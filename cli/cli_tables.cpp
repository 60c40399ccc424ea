/*
 * Loads a table from a channel-table file or an image into the one Table form the commands share,
 * and turns code page 437 text into what standard output can show.
 */
#include "cli/cli_tables.h"

#include <cstdio>

#include "cli/cli.h"
#include "cli/cli_input.h"
#include "cli/cli_output.h"
#include "file/eep_file.h"
#include "image/backup.h"
#include "image/decode.h"
#include "image/layout.h"
#include "os/files.h"
#include "text/cp437.h"

namespace cli {

int load_image_file(const std::string& path, Table& t)
{
    image::Image img{};
    std::string reason;
    if (!image::read_image_file(path, img, reason)) {
        say(reason);
        return -1;
    }
    TableInput in = table_of_image(path, img);
    // t is filled even when blocks were refused, so the caller has to look at the count.
    t = Table{path, in.records, in.settings, in.settings_from};
    return in.refused;
}

bool load_table_file(const std::string& path, Table& t)
{
    std::optional<TableInput> in = read_whole_table(path);
    if (!in) return false;
    t = Table{in->name, in->records, in->settings, in->settings_from};
    return true;
}

std::string output_text(std::string_view cp437, bool utf8)
{
    if (utf8) return text::cp437_to_utf8(cp437);
    std::string out(cp437);
    // One byte for one byte, so the columns keep their width.
    for (char& c : out)
        if (static_cast<unsigned char>(c) >= 0x80) c = c == channel::BAR ? '|' : '?';
    return out;
}

}  // namespace cli
