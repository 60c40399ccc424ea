// Names on Windows: the program's names are UTF-8, the system's wide.
#pragma once

#include <string>
#include <string_view>

namespace os::windows {

std::wstring wide(std::string_view utf8);
std::string utf8(const std::wstring& wide);
// The errno that stands nearest to a Windows error code.
int errno_of(unsigned long error);
// The system's own words for a Windows error code, without the line end
// and the full stop they end in; "" when the system has none.
std::string system_text(unsigned long error);

}  // namespace os::windows
