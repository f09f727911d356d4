#pragma once
// The font family's four faces (faces.h), and the scaled fonts that give
// each glyph exactly its run's advance and height.
#include <cairo.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

struct FontSet {
    cairo_font_face_t* faces[4] = {};  // regular, bold, italic, bold italic
    double advanceEm[4] = {};          // each face's character width, in ems
    std::string familyFound;           // the family fontconfig gave for the one asked for
    cairo_font_options_t* options = nullptr;
    cairo_matrix_t deviceMatrix{};     // user space to the surface's pixels or points
    std::map<std::tuple<int, std::int32_t, std::int32_t>, cairo_scaled_font_t*> scaled;
};

// Finds the family's faces; false with the reason when there is no font at all.
bool LoadFonts(FontSet& fonts, const std::string& family, const cairo_matrix_t& deviceMatrix, std::string& error);
void FreeFonts(FontSet& fonts);

// The face for the style, at the em height size (1/1080 in) with each glyph's
// advance exactly advance (1/720 in); kept for the next run of the same kind.
cairo_scaled_font_t* ScaledFont(FontSet& fonts, bool bold, bool italic, std::int32_t size, std::int32_t advance);
