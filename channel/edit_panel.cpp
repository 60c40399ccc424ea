#include "app/commands.h"

namespace channel {

// The channel edit dialog is not built yet: Enter leaves the channel as it is.
void edit_channel(int) {}

}  // namespace channel
