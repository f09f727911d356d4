#pragma once
// The in-place field editor: text and number fields typed into on one line.
#include <cstdint>
#include <string_view>

#include "shortstring.h"

// Edits text in a field of width columns starting at the cursor. The text
// is held in the caller's length byte and characters (room for capacity).
// Removing characters shortens the text only: the bytes behind its end
// stay, so an emptied one-column field still holds the answer it showed.
void EditFieldText(int width, std::uint8_t& lastKey, std::uint8_t& length, char* chars, int capacity);

template <std::size_t N>
void EditField(int width, std::uint8_t& lastKey, ShortString<N>& text)
{
    EditFieldText(width, lastKey, text.length, text.chars, static_cast<int>(N));
}

// The number in text: leading blanks, an optional sign, then decimal digits
// (below 2^31) or '$' and hexadecimal digits (up to 32 bits); false when
// the text is not such a number.
bool ConvertNumber(std::string_view text, std::int32_t& value);

// Edits a 16-bit number until its text is valid.
void EditNumber(int width, std::uint8_t& lastKey, std::int16_t& number);
