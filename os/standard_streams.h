// What the headless commands ask of their standard input, output and error:
// whether each is a terminal (a console), how wide a terminal is, whether
// text reaches its reader as UTF-8, and bytes passed through as they are.
#pragma once

#include <cstdio>
#include <string_view>

#include "os/files.h"

namespace os {

enum class Stream { input, output, error };

// Whether the stream is a terminal (on Windows a console).
bool is_terminal(Stream stream);

// Whether the stream is a terminal that takes the VT sequences a progress
// line and a fleet's table are drawn with (erase the line, cursor up): on
// POSIX every terminal; a Windows console is asked to for the rest of the
// run (its mode comes back at the exit), and one that cannot gets plain
// lines.
bool draws_in_place(Stream stream);

// The columns of the terminal the stream is, 0 when it is none or does
// not say.
int terminal_columns(Stream stream);

// Whether what is written to standard output reaches its reader as UTF-8:
// on POSIX when the locale's character set is; on Windows a file or a pipe
// always takes UTF-8, and a console is switched to it for the rest of the
// run (its code page comes back at the exit).
bool utf8_output();

// Writes text (UTF-8) to stream, standard output or error, and flushes it:
// false with errno set when it did not all go out. On a Windows console it
// is written as characters, whatever the console's code page.
bool write_text(std::FILE* stream, std::string_view text);

// Standard input, output and error carry their bytes as they are, a file's
// CR LF untouched and each message's line ending in LF alone (on Windows
// they are otherwise text streams); nothing to do on POSIX.
void binary_standard_streams();

// A descriptor of its own on standard input, which reads its bytes as they
// are; empty with errno set when there is none.
Fd standard_input();

// Whether standard input is something lines come from: a terminal, a pipe,
// a file or a socket. Closed, its number may have gone to a file of the
// program's own, which never gives a line.
bool input_open();

// Drops what was typed ahead on a terminal standard input (the keys hit
// while a radio was written), so that a question waits for a fresh answer.
void drop_typed_ahead();

}  // namespace os
