// What the process still keeps for itself beside the documents and
// transfers, back to its start values in one call: what tests and fuzz
// targets run before each case. That is the screen of record and its
// cursor, the keys waiting to be replayed, the message line, the help file
// and the colours. The terminal a test installed is left alone.
#pragma once

namespace app {

void reset_all();

}  // namespace app
