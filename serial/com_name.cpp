/*
 * Turns COM port names into numbers and back, reading looser spellings than it writes: "com5:"
 * gives 5, which is written "COM5".
 */
#include "serial/com_name.h"

#include "serial/nocase.h"

namespace serial {

namespace {

constexpr std::string_view DEVICE_PREFIX = "\\\\.\\";

}  // namespace

int com_number(std::string_view name)
{
    if (name.starts_with(DEVICE_PREFIX)) name.remove_prefix(DEVICE_PREFIX.size());
    if (name.ends_with(':')) name.remove_suffix(1);
    // Leaves one to three digits, so n cannot overflow; "COM999" gets through here and fails the
    // range test at the end.
    if (name.size() < 4 || name.size() > 6 || !starts_with_nocase(name, "COM")) return 0;
    std::string_view digits = name.substr(3);
    if (digits[0] == '0') return 0;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n <= COM_LAST ? n : 0;
}

std::string com_name(int number) { return "COM" + std::to_string(number); }

std::string com_path(int number) { return std::string(DEVICE_PREFIX) + com_name(number); }

}  // namespace serial
