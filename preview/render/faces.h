#pragma once
// The faces of a font family as cairo faces: through fontconfig where the
// system has it, from font files on Windows (fontfiles.cpp).
#include <cairo.h>

#include <string>

// The face of the style (0 regular, 1 bold, 2 italic, 3 bold italic, as in
// FontSet::faces) of family or of the family standing in for it, whose name
// familyFound gets. nullptr when there is no font at all.
cairo_font_face_t* FindFace(const std::string& family, int style, std::string& familyFound);
