#pragma once
// The font families' faces (found as faces.h says), each opened when the
// first text of its style is drawn, with its glyphs looked up once a
// character, and the scaled fonts that give each glyph exactly its run's
// advance and height: the family asked for (draft and sans serif) and a
// serif monospace one (letter quality in Roman), four faces each.
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "faces.h"

struct LoadedFace;  // the font file's bytes and FreeType's face of them

struct Face {
    FaceSource source;
    bool tried = false;           // opened, or found unusable
    LoadedFace* loaded = nullptr;
    double advanceEm = 0;         // the character width of the outlines, in ems
    double cairoAdvanceEm = 0;    // the same as cairo draws it (a made-up bold is wider)
    cairo_font_face_t* cairo = nullptr;  // made when a picture first draws it
    // Glyph index + 1 by character, 256 characters a block; 0: not looked up.
    std::vector<std::unique_ptr<std::array<std::uint16_t, 256>>> glyphBlocks;
};

struct Typeface {
    Face faces[4];                // regular, bold, italic, bold italic
    std::string family;           // the family found
    bool looked = false;          // the family has been looked up
};

struct FontSet {
    std::string familyAsked;
    Typeface typefaces[2];        // the family asked for, the serif one
    bool familyFellBack = false;  // the family asked for is not installed
    bool serifFound = false;      // false: letter quality is drawn in the family's own faces
    std::string error;            // why there is no font
    cairo_font_options_t* options = nullptr;
    cairo_matrix_t deviceMatrix{};  // user space to the surface's pixels or points
    std::map<std::tuple<const Face*, std::int32_t, std::int32_t>, cairo_scaled_font_t*> scaled;
};

// Sets the fonts up for the family; nothing is looked up yet.
void StartFonts(FontSet& fonts, const std::string& family, const cairo_matrix_t& deviceMatrix);
void FreeFonts(FontSet& fonts);

// The face for the style, its family looked up and the face opened when
// first asked for; nullptr when there is no font (fonts.error says why).
Face* FaceFor(FontSet& fonts, bool serif, bool bold, bool italic);
FT_Face FreeTypeFace(const Face& face);
// The face's file as it was read.
const std::vector<unsigned char>& FaceBytes(const Face& face);

// The face at the em height size (units down) with each glyph's advance
// exactly advance (units across), for cairo; kept for the next run of the same
// kind. nullptr when the face cannot be drawn by cairo.
cairo_scaled_font_t* ScaledFont(FontSet& fonts, Face& face, std::int32_t size, std::int32_t advance);

// Looks a character up in the face's character map, and keeps the answer.
std::uint32_t LookUpGlyph(Face& face, char32_t code);

// The face's glyph for the character (0: none), looked up once.
inline std::uint32_t GlyphIndex(Face& face, char32_t code)
{
    const std::size_t block = code >> 8;
    if (block < face.glyphBlocks.size() && face.glyphBlocks[block]) {
        const std::uint16_t known = (*face.glyphBlocks[block])[code & 0xFF];
        if (known != 0) return known - 1u;
    }
    return LookUpGlyph(face, code);
}
