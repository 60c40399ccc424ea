#include "cli/device_path.h"

namespace cli {

// COM5, \\.\COM5 and a URL name the same port from any folder.
std::string full_device_path(const std::string& device) { return device; }

}  // namespace cli
