// The transfer's entry points for the tests. The test files cannot name
// the clone namespace themselves: the C library's clone() that the test
// framework's thread headers declare would hide it.
#pragma once

#include <cstdint>

namespace test {

void read_radio();   // clone::read_all
void write_radio();  // clone::write_all
void reset_transfer();
std::uint8_t transfer_read_count();

}  // namespace test
