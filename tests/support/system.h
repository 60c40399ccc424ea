// What the tests know of the system they run on: where the program keeps
// its configuration and state, and how its serial devices are named.
#pragma once

namespace test {

// The names of the variables that give the homes of the program's state
// directory (the dumps, the image backups) and of its configuration's
// (EEP.CFG).
extern const char* const STATE_HOME;
extern const char* const CONFIG_HOME;

// How the name of a serial device the system lists begins.
extern const char* const DEVICE_PREFIX;

}  // namespace test
