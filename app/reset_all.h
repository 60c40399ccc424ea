// Every module's state back to its start values, in one call: what tests,
// fuzz targets and benchmarks run before each case. The serial line a test
// installed is forgotten; the terminal it installed is left alone.
#pragma once

namespace app {

void reset_all();

}  // namespace app
