#include "serial/usb_id.h"

#include "serial/nocase.h"

namespace serial {

namespace {

// The four hex digits after key ("VID_"), lower-case; "" when key is not
// there or four hex digits do not follow it.
std::string four_hex_after(std::string_view id, std::string_view key)
{
    for (std::size_t at = 0; at + key.size() + 4 <= id.size(); ++at) {
        if (!starts_with_nocase(id.substr(at), key)) continue;
        std::string out;
        for (char c : id.substr(at + key.size(), 4)) {
            if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return "";
            out += c;
        }
        return out;
    }
    return "";
}

}  // namespace

std::string usb_id_of(std::string_view hardware_id)
{
    std::string vendor = four_hex_after(hardware_id, "VID_"), product = four_hex_after(hardware_id, "PID_");
    return vendor.empty() || product.empty() ? "" : vendor + ":" + product;
}

}  // namespace serial
