#pragma once
// The installer's screen operations: window, blanks, cursor shape, beeps, colour.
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
