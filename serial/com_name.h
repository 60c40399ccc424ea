// The names of a COM port: "COM5", "com5" and "\\.\COM5" are all COM5, the
// last the one the system opens it by.
#pragma once

#include <string>
#include <string_view>

namespace serial {

constexpr int COM_LAST = 256;

// The number of the COM port a name gives (1..COM_LAST), 0 when it names
// none: the letters in any case, a trailing ':' allowed, no leading zero.
int com_number(std::string_view name);

// "COM5", and the path it opens by, "\\.\COM5".
std::string com_name(int number);
std::string com_path(int number);

}  // namespace serial
