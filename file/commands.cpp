#include "app/commands.h"

namespace file {

// The file commands are not built yet: they leave the table as it is.
int open_file(const std::optional<std::string>&) { return 0; }
void save_file() {}
void saveas_file() {}

}  // namespace file
