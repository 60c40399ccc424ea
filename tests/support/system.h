// What the tests know of the system they run on: where the program keeps
// its configuration and state, and how its serial devices are named.
#pragma once

#include <string>

namespace test {

// Points the program's configuration and state directories (EEP.CFG, the
// dumps, the image backups) at a directory of the tests' own: dir holds
// the state; dir + "/config" the configuration.
void use_homes(const std::string& dir);

// The name of the variable that gives the state directory's home.
extern const char* const STATE_HOME;

// How the name of a serial device the system lists begins.
extern const char* const DEVICE_PREFIX;

}  // namespace test
