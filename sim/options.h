// The simulator's command line.
#pragma once

#include <string>

#include "sim/radio.h"

namespace sim {

struct Options {
    std::string image;        // the memory file
    std::string link;         // a symbolic link made to the device
    std::string port;         // the serial device served (a COM port on Windows); "" makes a pseudo-terminal
    std::string log;          // one line per request is appended here
    bool demo_channels = false;
    bool paced = true;
    int turnaround_ms = 0;
    int latency_ms = 16;  // of the USB serial adapter; 0 hands each byte over alone
    bool help = false;    // --help: the usage, and nothing else
    Faults faults;
};

extern const char* const USAGE;

// Reads the options; "" or what is wrong with them.
std::string parse_options(int argc, char** argv, Options& o);

}  // namespace sim
