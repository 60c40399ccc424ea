// The transfer's entry points as the tests call them.
#pragma once

#include <cstdint>

namespace test {

void read_radio();   // cloning::read_all
void write_radio();  // cloning::write_all
void reset_transfer();
std::uint8_t transfer_read_count();

}  // namespace test
