#pragma once
// The font families' faces (found as faces.h says), and the scaled fonts
// that give each glyph exactly its run's advance and height: the family
// asked for (draft and sans serif) and a serif monospace one (letter
// quality in Roman), four faces each.
#include <cairo.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

struct Typeface {
    cairo_font_face_t* faces[4] = {};  // regular, bold, italic, bold italic
    double advanceEm[4] = {};          // each face's character width, in ems
    double slant[4] = {};              // a made-up oblique's lean, drawn by the font matrix
    std::string family;                // the family found
};

struct FontSet {
    Typeface typefaces[2];             // the family asked for, the serif one
    bool familyFellBack = false;       // the family asked for is not installed
    bool serifFound = false;           // false: the serif typeface is the family's own
    cairo_font_options_t* options = nullptr;
    cairo_matrix_t deviceMatrix{};     // user space to the surface's pixels or points
    std::map<std::tuple<int, std::int32_t, std::int32_t>, cairo_scaled_font_t*> scaled;
};

// Finds the families' faces; false with the reason when there is no font at
// all. An unknown family falls back to a monospace one; fontconfig's default
// monospace family gives way to one with all four faces of its own.
bool LoadFonts(FontSet& fonts, const std::string& family, const cairo_matrix_t& deviceMatrix, std::string& error);
void FreeFonts(FontSet& fonts);

// The face for the style, at the em height size (units down) with each glyph's
// advance exactly advance (units across); kept for the next run of the same kind.
cairo_scaled_font_t* ScaledFont(FontSet& fonts, bool serif, bool bold, bool italic, std::int32_t size,
                                std::int32_t advance);
