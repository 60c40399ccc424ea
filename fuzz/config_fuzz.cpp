// EEP.CFG: any first line gives COM1 or COM2, or keeps the port; any further
// lines remember devices that can be written back and read again alike.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "program/config.h"
#include "program/state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string_view line = text.substr(0, text.find('\n'));
    std::int16_t port = program::com_port_from_line(line, 7);
    if (port != 1 && port != 2 && port != 7) std::abort();
    if (line.substr(0, 22) != "Default Com Port : COM" && port != 7) std::abort();

    std::int16_t com = 1;
    program::ComDevices read;
    program::read_config_text(text, com, read);
    for (const std::string& d : read.remembered)
        if (!d.empty() && !program::check_device_path(d)) std::abort();
    std::string written = program::config_text(com, read);
    std::int16_t again = 1;
    program::ComDevices reread;
    program::read_config_text(written, again, reread);
    if (again != com || reread.remembered != read.remembered) std::abort();
    return 0;
}
