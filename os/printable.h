// Names from outside (EEP.CFG, the command line, the environment) as a
// terminal may be shown them: a control character in a device name must not
// move the cursor, clear the screen or retitle the window.
#pragma once

#include <string>
#include <string_view>

namespace os {

// name with its control characters written out: \n, \r and \t as such,
// any other one (C0, DEL, and the C1 range, raw or as UTF-8) as \xHH.
// Everything else, UTF-8 letters too, stays as it is.
std::string printable(std::string_view name);

}  // namespace os
