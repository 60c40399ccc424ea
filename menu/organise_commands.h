// The commands that reorder the channel table and that work on the marked
// channels: each change is one step of the undo history, and the message
// line says what it did or why it did nothing. Without a mark, Copy, Paste
// and Blank work on the selected channel alone, as they always have.
#pragma once

#include <optional>

#include "channel/organise.h"

namespace menu {

struct Session;

// The marked channels (two or more) of the channel list; none without a
// mark.
std::optional<channel::Range> marked_range(const Session& s);

// Copy: the marked channels, else the selected one.
void copy_selection(Session& s);
// Paste: a cut buffer of several channels goes from the first marked
// channel (else the selected one) down; one channel goes onto every marked
// channel, else onto the selected one.
void paste_selection(Session& s);
// Blank: the marked channels after one question, else the selected one.
void blank_selection(Session& s);
// A blank channel at the selected one.
void insert_here(Session& s);
// The marked channels, else the selected one, go; those below move up.
void remove_selection(Session& s);
// The marked channels, else the selected one, move by one place (-1 up, 1
// down); the selection and the mark go with them.
void move_selection(Session& s, int by);
// The Sort dialog, then the sort it asked for.
void sort_selection(Session& s);

}  // namespace menu
