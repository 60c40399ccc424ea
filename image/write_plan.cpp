/*
 * Picks the pages a write sends and works out the memory that results. The write list is filtered
 * first by the settings pages, then against a read image, and keeps its order throughout.
 */
#include "image/write_plan.h"

#include <algorithm>

namespace image {

std::vector<std::uint16_t> write_pages(const Image& img, bool keep_settings)
{
    PageList list;
    list.list_write_pages(img);
    std::vector<std::uint16_t> pages;
    for (int k = 0; k < list.write_last; ++k) {
        std::uint16_t p = list.ACCESS_ADDRESS[static_cast<std::size_t>(k)];
        if (keep_settings && std::find(SETTINGS_PAGES.begin(), SETTINGS_PAGES.end(), p) != SETTINGS_PAGES.end())
            continue;
        pages.push_back(p);
    }
    return pages;
}

std::vector<std::uint16_t> changed_pages(const std::vector<std::uint16_t>& pages, const Image& img,
                                         const Image& radio, const PageList& read)
{
    std::vector<std::uint16_t> changed;
    for (std::uint16_t p : pages) {
        auto at = static_cast<std::ptrdiff_t>(p);
        // page_read must be asked too: where no reply came, equal bytes in radio prove nothing.
        bool same = read.page_read(p) &&
                    std::equal(img.begin() + at, img.begin() + at + static_cast<std::ptrdiff_t>(PAGE_SIZE),
                               radio.begin() + at);
        if (!same) changed.push_back(p);
    }
    return changed;
}

Image after_write(const Image& radio, const Image& img, const std::vector<std::uint16_t>& pages)
{
    Image out = radio;
    // Pages outside the list keep radio's bytes; page 0 with the check code is in no list from
    // write_pages.
    for (std::uint16_t p : pages)
        std::copy_n(img.begin() + p, PAGE_SIZE, out.begin() + p);
    return out;
}

}  // namespace image
