#pragma once
// The screen as text, for a run without a terminal.
#include <string>
#include <string_view>

#include "screen.h"

// The model's rows as UTF-8 text: trailing blanks removed, lineEnd after
// each row, the empty rows at the bottom left out.
std::string PlainScreenText(const Screen& screen, std::string_view lineEnd);
// Only the rows that hold text, trimmed the same way.
std::string ScreenTextRows(const Screen& screen, std::string_view lineEnd);
