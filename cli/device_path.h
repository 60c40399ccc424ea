// A device given to eep ports --set as EEP.CFG keeps it: a name that holds
// from any folder.
#pragma once

#include <string>

namespace cli {

// On POSIX a bare name is in /dev and a relative path is made absolute; on
// Windows a COM port's name holds anywhere and stays as given. A network
// port's URL stays as it is.
std::string full_device_path(const std::string& device);

}  // namespace cli
