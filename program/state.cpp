#include "program/state.h"

namespace program {

Settings settings;
ProgramState state;

void reset_state()
{
    settings = Settings{};
    state = ProgramState{};
}

}  // namespace program
