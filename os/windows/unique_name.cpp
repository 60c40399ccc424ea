#include <cerrno>
#include <windows.h>

#include "os/windows/wide.h"
#include "os/file_seam.h"
#include "os/unique_file.h"

namespace os {

int seam::name_without_replacing(const std::string& tmp, const std::string& path)
{
    // Without MOVEFILE_REPLACE_EXISTING a name that is taken stays as it is.
    if (::MoveFileExW(windows::wide(tmp).c_str(), windows::wide(path).c_str(), MOVEFILE_WRITE_THROUGH)) return 0;
    return windows::errno_of(::GetLastError());
}

// Each name is given with MOVEFILE_WRITE_THROUGH: it is on the disk when
// the move returns.
std::string flush_names(const std::string&) { return {}; }

}  // namespace os
