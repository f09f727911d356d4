#pragma once
// The code pages beside 437 that ESC ( t assigns to a character table.
#include <cstdint>

#include "charset.h"

// The character of byte 128-255 in code page 850, 860, 863 or 865; 0 for
// another table.
char32_t CodePageUpper(CharacterTable table, std::uint8_t byte);
