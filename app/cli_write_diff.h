// eep write --diff and --keep-settings: a write of only some pages of the
// write image. With --diff the radio is read first and only the pages that
// would change what it holds are sent; with --keep-settings the settings
// pages are left out. --verify then reads back only the pages written, and
// a page that reads back otherwise is written once more.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "channel/document.h"
#include "image/layout.h"

namespace app {

struct CliArgs;
struct JobPort;

struct WriteChoice {
    bool diff = false;           // read the radio first, send only what differs
    bool keep_settings = false;  // leave the radio's settings as they are
    bool verify = false;         // read the pages written back
    bool yes = false;            // write without the question on the terminal
    bool json = false;           // a fleet's summary also as JSON
};

// What the command line chose for eep write.
WriteChoice write_choice(const CliArgs& args);

// Whether eep write goes through write_changes: --diff or --keep-settings.
bool writes_some_pages(const WriteChoice& how);

// eep write of doc (source names it) with --diff or --keep-settings: into
// the chosen port, or into each of devices at once when there are any. The
// exit status, after the messages.
int write_changes(const WriteChoice& how, const channel::Document& doc, const std::string& source,
                  const JobPort& chosen, const std::vector<std::string>& devices, int timeout_s);

// The line of a page that reads back otherwise than it was sent: "Page
// 0018 differs: wrote ..., the radio holds ...".
std::string page_difference(std::uint16_t page, const image::Image& sent, const image::Image& back);

}  // namespace app
