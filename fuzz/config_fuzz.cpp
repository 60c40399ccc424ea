// EEP.CFG: any first line gives COM1 or COM2, or keeps the port.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "program/config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view line(reinterpret_cast<const char*>(data), size);
    std::int16_t port = program::com_port_from_line(line, 7);
    if (port != 1 && port != 2 && port != 7) std::abort();
    if (line.substr(0, 22) != "Default Com Port : COM" && port != 7) std::abort();
    return 0;
}
