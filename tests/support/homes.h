// Points the program's configuration and state directories (EEP.CFG, the
// dumps, the image backups) at a directory of the tests' own.
#pragma once

#include <string>

namespace test {

// dir holds the state; dir + "/config" the configuration.
void use_homes(const std::string& dir);

// The name of the variable that gives the state directory's home.
extern const char* const STATE_HOME;

}  // namespace test
