/*
 * Defines the settings and program state shared across the program, and resets both by assigning
 * default-constructed values.
 */
#include "app/state.h"

namespace app {

Settings settings;
ProgramState state;

void reset_state()
{
    settings = Settings{};
    state = ProgramState{};
}

}  // namespace app
