// Which settings eep write gives a radio. A table whose settings are only
// the start values (made from a CSV list, or new) leaves each radio its own,
// as --keep-settings does, and says so; --settings FILE takes them from
// another table; --write-default-settings writes the start values all the
// same.
#pragma once

#include <string>

#include "channel/document.h"
#include "cli/cli.h"

namespace cli {

// What a write does with the radio's settings.
struct WriteSettings {
    bool keep_radios = false;  // send the channels only
    int status = EXIT_DONE;    // else the exit status after the message
};

// Chooses for doc (source names it) and puts the settings of --settings FILE
// into it. With keep_radios the caller writes as with --keep-settings.
WriteSettings choose_write_settings(const CliArgs& args, channel::Document& doc, const std::string& source);

// The line said when a table's start values are left out of a write.
std::string defaults_kept_line(const std::string& source);

}  // namespace cli
