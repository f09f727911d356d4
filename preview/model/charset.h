#pragma once
// The printer's character tables: which character a printed byte shows.
#include <cstdint>
#include <optional>

// ESC t: the italic table repeats 0-127 in italics in its upper half; the
// graphics table is PC code page 437; ESC ( t may assign the others.
enum class CharacterTable : std::uint8_t { Italic, Graphics, Pc850, Pc860, Pc863, Pc865 };
// ESC ( t's code page d2 d3 (1 0 is 437, 3 0 850, 7 0 860, 8 0 863, 9 0
// 865; 0 0 the italic table); none for one the model lacks.
std::optional<CharacterTable> CodePageTable(std::uint8_t d2, std::uint8_t d3);

struct PrintedGlyph {
    char32_t code = 0;  // 0: the byte prints nothing
    bool italic = false;
};

// The glyph of a byte 32-126 or 128-255 in a table, with the national
// characters of ESC R n in place of the twelve ASCII ones they replace.
PrintedGlyph GlyphOf(std::uint8_t byte, CharacterTable table, std::uint8_t nationalSet);
// ESC I 1: the glyph a control code prints from the table (code page 437's
// symbols for 0-31, italic ones for 128-159 of the italic table); none for
// the codes that stay commands (BEL, BS, HT, LF, VT, FF, CR, SO, SI, DC2,
// DC3, DC4, CAN, ESC, DEL).
PrintedGlyph ControlGlyph(std::uint8_t byte, CharacterTable table);
// ESC R n selects 0-13 and 64 (legal); other values leave the set as it was.
bool IsNationalSet(std::uint8_t n);
