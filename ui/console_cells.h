// The screen of record's cells as the Windows console shows them: the PC
// attribute byte is the console's own (FOREGROUND_BLUE 1 to
// BACKGROUND_RED 0x40, intensity 8), the CP437 byte its Unicode character.
#pragma once

#include <cstdint>

namespace ui::console {

// The console attribute of a PC attribute. In colour it is the byte
// itself, without the blink bit (the console would show it as a bright
// background); in the monochrome manner grey on black, or black on grey
// where the background is not black, with the intensity kept.
std::uint16_t attribute(std::uint8_t pc, bool colour);

// The character a CP437 byte shows as (the box characters, the arrows and
// the shades as their Unicode), as the terminal side shows it.
char16_t character(std::uint8_t cp437);

}  // namespace ui::console
