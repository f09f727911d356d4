#pragma once
// Unicode characters as UTF-8, in a file of its own so that only the
// programs that use it carry it.
#include <string>

// Appends c as UTF-8; one that no UTF-8 can hold (a surrogate, past
// U+10FFFF) as U+FFFD.
void AppendUtf8(std::string& out, char32_t c);
