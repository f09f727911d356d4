#pragma once
// Code page 437 and Unicode. Every byte has a glyph, the control bytes
// included, so no byte of the model ever reaches a terminal as a control.
#include <array>
#include <cstdint>
#include <string_view>

// How a byte is written to a terminal: one to three bytes, in the
// terminal's normal character set or in its line-drawing set.
struct Glyph {
    char bytes[3];
    std::uint8_t length;
    bool lineDrawing;
};
using GlyphTable = std::array<Glyph, 256>;

// The character each byte shows (0 shows as a blank).
char32_t Cp437ToUnicode(std::uint8_t b);
// The byte that shows c, or -1 when code page 437 has none.
int UnicodeToCp437(char32_t c);
// The glyph of b as UTF-8 (one to three bytes).
std::string_view Cp437Utf8(std::uint8_t b);
// Every byte's glyph as UTF-8.
const GlyphTable& Utf8Glyphs();
