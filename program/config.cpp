#include "program/config.h"

#include <cstdio>
#include <string_view>

#include "os/atomic_write.h"
#include "program/paths.h"
#include "program/state.h"

namespace program {

static constexpr std::string_view PREFIX = "Default Com Port : COM";

std::string config_path() { return config_dir() + "EEP.CFG"; }

std::int16_t com_port_from_line(std::string_view s, std::int16_t current)
{
    if (s.substr(0, PREFIX.size()) != PREFIX) return current;
    return (s.size() > PREFIX.size() && s[PREFIX.size()] == '2') ? 2 : 1;
}

void read_config()
{
    std::FILE* f = std::fopen(config_path().c_str(), "rb");
    if (!f) return;
    char line[80];
    if (std::fgets(line, sizeof line, f)) settings.com_port = com_port_from_line(line, settings.com_port);
    std::fclose(f);
}

bool write_config()
{
    std::string text = "Default Com Port : ";
    text += settings.com_port == 2 ? "COM2" : "COM1";
    text += "\r\n";
    return os::atomic_write(config_path(), text).empty();
}

}  // namespace program
