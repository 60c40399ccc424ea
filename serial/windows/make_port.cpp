/*
 * Chooses the port's class from the device name alone; what is no network port becomes a ComPort,
 * still unopened.
 */
#include "serial/make_port.h"

#include "serial/net_address.h"
#include "serial/net_port.h"
#include "serial/windows/com_port.h"

namespace serial {

std::unique_ptr<Port> make_port(const std::string& device)
{
    if (is_network_port(device)) return std::make_unique<NetPort>();
    return std::make_unique<ComPort>();
}

}  // namespace serial
