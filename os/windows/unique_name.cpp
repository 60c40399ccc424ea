#include <cerrno>
#include <windows.h>

#include "os/windows/wide.h"
#include "os/file_seam.h"

namespace os {

int seam::name_without_replacing(const std::string& tmp, const std::string& path)
{
    // Without MOVEFILE_REPLACE_EXISTING a name that is taken stays as it is.
    if (::MoveFileExW(windows::wide(tmp).c_str(), windows::wide(path).c_str(), MOVEFILE_WRITE_THROUGH)) return 0;
    return windows::errno_of(::GetLastError());
}

}  // namespace os
