#pragma once
// The installer's screen operations and its in-place field editor.
#include <cstdint>
#include <string_view>

#include "shortstring.h"

// Builds the blank string; once, before the first screen.
void StartToolkit();

void SetWindow(int x1, int y1, int x2, int y2);
// n blanks, 0..128 of them.
ShortString<128> Blanks(int n);
// mode 0 saves the shape and hides the cursor, 1 restores the saved shape,
// anything else does nothing.
void HideOrRestoreCursor(std::uint8_t mode);
void HideCursor();
void RestoreCursor();
// 8: block (lines 1..8); otherwise line 6 to line n.
void SetCursorShape(std::uint8_t n);
void ErrorBeep();
void InputBeep();
ShortString<128> UpperCase(std::string_view s);
// The colour stays in force after the call.
void WriteColored(std::string_view text, std::uint8_t colour);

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
