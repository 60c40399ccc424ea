/*
 * Keeps the COM port choice in a one-line text file, moving it to and from the shared
 * settings.com_port. Reader and writer must agree on the prefix, which write_config spells out for
 * itself.
 */
#include "app/config.h"

#include <cstdio>
#include <string_view>

#include "app/paths.h"
#include "app/state.h"
#include "file/atomic_write.h"

namespace app {

static constexpr std::string_view PREFIX = "Default Com Port : COM";

std::string config_path() { return config_dir() + "EEP.CFG"; }

void read_config()
{
    std::FILE* f = std::fopen(config_path().c_str(), "rb");
    if (!f) return;
    char line[80];
    if (std::fgets(line, sizeof line, f)) {
        std::string_view s(line);
        // Only the character after the prefix counts: "COM2" gives 2, "COM1" or a bare prefix
        // gives 1.
        if (s.substr(0, PREFIX.size()) == PREFIX)
            settings.com_port = (s.size() > PREFIX.size() && s[PREFIX.size()] == '2') ? 2 : 1;
    }
    std::fclose(f);
}

bool write_config()
{
    std::string text = "Default Com Port : ";
    text += settings.com_port == 2 ? "COM2" : "COM1";
    text += "\r\n";
    return file::atomic_write(config_path(), text).empty();
}

}  // namespace app
