// EEP.CFG: any first line gives COM1 or COM2, or keeps the port; any further
// lines remember devices that can be written back and read again alike.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "program/config.h"
#include "program/paths.h"
#include "program/state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string_view line = text.substr(0, text.find('\n'));
    std::int16_t port = program::com_port_from_line(line, 7);
    if (port != 1 && port != 2 && port != 7) std::abort();
    if (line.substr(0, 22) != "Default Com Port : COM" && port != 7) std::abort();

    std::int16_t com = 1;
    program::read_config_text(text, com);
    std::string devices[2] = {program::remembered_device(1), program::remembered_device(2)};
    for (const std::string& d : devices)
        if (!d.empty() && !program::check_device_path(d)) std::abort();
    std::string written = program::config_text(com);
    std::int16_t again = 1;
    program::read_config_text(written, again);
    if (again != com || program::remembered_device(1) != devices[0] ||
        program::remembered_device(2) != devices[1])
        std::abort();
    return 0;
}
