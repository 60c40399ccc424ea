// Names on Windows: the program's names are UTF-8, the system's wide.
#pragma once

#include <string>

namespace os::windows {

std::wstring wide(const std::string& utf8);
std::string utf8(const std::wstring& wide);
// The errno that stands nearest to a Windows error code.
int errno_of(unsigned long error);

}  // namespace os::windows
