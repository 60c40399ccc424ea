// What the process keeps beside the documents and transfers back to its
// start values, in one call: what tests and fuzz targets run before each
// case. That is the screen of record and its cursor, the keys waiting to be
// replayed, the message line, the help file, the colours, the devices given
// for COM1 and COM2, and the file write hook tests set. The terminal a test
// installed is left alone.
#pragma once

namespace app {

void reset_all();

}  // namespace app
