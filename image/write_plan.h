// Which pages a write sends: every page of the write list, or only those
// that would change what the radio holds.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "image/layout.h"

namespace image {

// The two settings pages: the factory block and the user block.
inline constexpr std::array<std::uint16_t, 2> SETTINGS_PAGES{FACTORY_BLOCK, USER_BLOCK};

// The pages of a full write of img, in the order it sends them (the write
// list of img's own lock area); with keep_settings the two settings pages
// are left out, so that the radio keeps its own.
std::vector<std::uint16_t> write_pages(const Image& img, bool keep_settings);

// Of pages, those whose 8 bytes in img differ from what the radio holds as
// a read brought it (radio, with the read's page list): a page the read did
// not fetch counts as different. Sending these leaves the radio exactly as
// sending all of pages would.
std::vector<std::uint16_t> changed_pages(const std::vector<std::uint16_t>& pages, const Image& img,
                                         const Image& radio, const PageList& read);

// What the radio holds after the pages of img are written into it: radio,
// with each of those pages replaced by img's.
Image after_write(const Image& radio, const Image& img, const std::vector<std::uint16_t>& pages);

}  // namespace image
