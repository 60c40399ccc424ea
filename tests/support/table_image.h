// The radio image of a channel-table file: what a write of its table and
// settings sends, with the radio's check code, as a backup holds it.
#pragma once

#include <string>

#include "channel/document.h"
#include "file/eep_file.h"
#include "image/decode.h"
#include "image/layout.h"

namespace test {

inline std::string image_of(const std::string& eep)
{
    file::Loaded l = file::read_eep(eep);
    channel::Document d;
    d.channels = l.document.channels;
    file::apply_staging(l.staging, d.settings);
    image::Image img = image::build_write_image(d);
    img[image::CHECK_CODE_OFFSET] = image::CHECK_CODE;
    return std::string(img.begin(), img.end());
}

}  // namespace test
