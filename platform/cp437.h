#pragma once
// Code page 437 and Unicode. Every byte has a glyph, the control bytes
// included, so no byte of the model ever reaches a terminal as a control.
#include <cstdint>
#include <string_view>

// The character each byte shows (0 shows as a blank).
char32_t Cp437ToUnicode(std::uint8_t b);
// The byte that shows c, or -1 when code page 437 has none.
int UnicodeToCp437(char32_t c);
// The glyph of b as UTF-8 (one to three bytes).
std::string_view Cp437Utf8(std::uint8_t b);
