#pragma once
// The faces of the font families: through fontconfig where the system has
// it (fontconfigfaces.cpp), from font files on Windows (fontfiles.cpp).
#include <string>

#include "fonts.h"

// A name that stands for some family rather than one of that name:
// "monospace", "mono", "sans-serif", "sans", "serif".
bool IsGenericFamily(const std::string& family);

// Fills both typefaces of fonts with their faces, made-up slants and family
// names, and says whether the family asked for fell back and whether a
// serif one was found (else the serif typeface is the family's own). An
// unknown family falls back to a monospace one. False, with the reason,
// when there is no font at all.
bool FindTypefaces(FontSet& fonts, const std::string& family, std::string& error);
