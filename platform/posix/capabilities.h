#pragma once
// What the host knows of the terminal: its terminfo entry and the locale's
// character set.
#include "termcaps.h"

// The entry of that terminal type; known is false when it has none.
TerminfoFacts ReadTerminfo(const char* term);
// The character set of the user's locale (LC_ALL, LC_CTYPE, LANG).
LocaleCharset ReadLocaleCharset();
