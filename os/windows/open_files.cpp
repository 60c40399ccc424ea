#include "os/open_files.h"

namespace os {

// Windows sets no per-process limit on the handles of files and ports that
// a fleet would reach.
std::string allow_open_files(std::size_t) { return {}; }

}  // namespace os
