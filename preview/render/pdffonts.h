#pragma once
// The PDF's fonts: each face used is one Type 0 font whose character codes
// are the face's glyph indices, written at the end of the document as a
// subset of the face (HarfBuzz's subsetter) with its widths and the
// characters each glyph stands for, so that the text reads back.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "fonts.h"
#include "pdfwriter.h"

struct EmbeddedFont {
    Face* face = nullptr;
    int number = 0;                 // the Type 0 font object
    int name = 0;                   // its resource name: /F<name>
    int width = 0;                  // every glyph's advance, in thousandths of an em (readers take whole ones)
    std::vector<bool> used;         // by glyph index
    std::vector<char32_t> text;     // the character each glyph was first used for
};

struct EmbeddedFonts {
    std::deque<EmbeddedFont> fonts;      // in the order first used; each stays where it is
    int dictionary = 0;             // the object naming them all, which each page's resources use
};

// The face's font, made when first used.
EmbeddedFont& FontOf(EmbeddedFonts& fonts, PdfWriter& writer, Face& face);

// Appends the glyphs of text[first, end) in hex, as a string holds them,
// noting each as used.
inline void AppendGlyphs(std::string& out, EmbeddedFont& font, const std::u32string& text, std::size_t first, std::size_t end);

// Writes every font and the dictionary of them; false, with the reason,
// when a face cannot be subset.
bool WriteFonts(EmbeddedFonts& fonts, PdfWriter& writer, std::string& error);

inline void AppendGlyphs(std::string& out, EmbeddedFont& font, const std::u32string& text, std::size_t first, std::size_t end)
{
    constexpr char digits[] = "0123456789ABCDEF";
    for (std::size_t i = first; i < end; ++i) {
        std::uint32_t glyph = GlyphIndex(*font.face, text[i]);
        if (glyph >= font.used.size()) glyph = 0;
        if (!font.used[glyph]) {
            font.used[glyph] = true;
            font.text[glyph] = text[i];
        }
        const char hex[4] = {digits[glyph >> 12 & 0xF], digits[glyph >> 8 & 0xF], digits[glyph >> 4 & 0xF],
                             digits[glyph & 0xF]};
        out.append(hex, 4);
    }
}
