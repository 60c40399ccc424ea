/*
 * Holds the one shared settings object and restores its defaults.
 */
#include "program/state.h"

namespace program {

Settings settings;

void reset_state()
{
    settings = Settings{};
}

}  // namespace program
