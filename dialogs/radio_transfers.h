// The clone transfers of the Radio menu on the screen: reading the radio's memory into a
// decoded document (read_all), and writing a document into it (write_all).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "channel/document.h"
#include "clone/clock.h"
#include "image/decode.h"
#include "serial/port.h"

namespace dialogs {

// How a transfer from the screens ended: declined at its question, done, or
// cut short (by a failure, whose panel has been shown, or by a key) after
// sent requests.
struct TransferResult {
    enum End { DECLINED, DONE, CUT_SHORT } end = DECLINED;
    int sent = 0;
    // A write cut short after the radio stored pages: what to tell the user
    // ("The radio now holds part of the new table: ..."); else "".
    std::string part_written;
};

// A read from the screens and what it brought: the radio decoded, set when
// every page came and the check code passed (its findings already shown).
struct ReadResult : TransferResult {
    std::optional<image::Decoded> radio;
};

// What the screen's transfers talk through besides the COM port's device: a
// port of the caller's in place of the device's own serial port (nullptr:
// the device; a port given stays the caller's), and the clock the radio's
// silence is counted by.
struct RadioLine {
    serial::Port* port = nullptr;
    cloning::Clock clock = cloning::steady_ms;
};

// Reads the radio on COM port com_port (1 or 2), at device.
ReadResult read_all(int com_port, const std::string& device, const RadioLine& line = {});
// Writes doc's write image into the radio on COM port com_port, at device.
TransferResult write_all(const channel::Document& doc, int com_port, const std::string& device,
                         const RadioLine& line = {});
// The same without the two settings pages: the radio keeps its own settings
// (dialogs/channels_write.cpp).
TransferResult write_channels(const channel::Document& doc, int com_port, const std::string& device,
                              const RadioLine& line = {});

}  // namespace dialogs
