/*
 * Builds the blank table, giving each record its own channel number.
 */
#include "channel/document.h"

namespace channel {

Table blank_table()
{
    Table t;
    for (int n = 0; n < CHANNELS; ++n) t[static_cast<std::size_t>(n)] = blank_record(n);
    return t;
}

}  // namespace channel
