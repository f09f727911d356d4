#include "fonts.h"

#include <strings.h>

#include "faces.h"
#include "page.h"

namespace {

// The width of a digit at an em of 1: all characters of a character-cell
// font, the average one of a proportional font.
double AdvanceEm(cairo_font_face_t* face, const cairo_font_options_t* options)
{
    constexpr double em = 1000.0;
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, em, em);
    cairo_matrix_init_identity(&identity);
    cairo_scaled_font_t* font = cairo_scaled_font_create(face, &size, &identity, options);
    cairo_text_extents_t extents;
    cairo_scaled_font_text_extents(font, "0", &extents);
    cairo_scaled_font_destroy(font);
    return extents.x_advance > 0 ? extents.x_advance / em : 0.6;
}

}  // namespace

bool IsGenericFamily(const std::string& family)
{
    for (const char* generic : {"monospace", "mono", "sans-serif", "sans", "serif"})
        if (strcasecmp(family.c_str(), generic) == 0) return true;
    return false;
}

bool LoadFonts(FontSet& fonts, const std::string& family, const cairo_matrix_t& deviceMatrix, std::string& error)
{
    fonts.deviceMatrix = deviceMatrix;
    fonts.options = cairo_font_options_create();
    // Unhinted outlines and metrics: the glyphs go where the printer put them.
    cairo_font_options_set_hint_style(fonts.options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fonts.options, CAIRO_HINT_METRICS_OFF);
    if (!FindTypefaces(fonts, family, error)) return false;
    for (Typeface& typeface : fonts.typefaces) {
        for (int i = 0; i < 4; ++i) {
            if (cairo_font_face_status(typeface.faces[i]) != CAIRO_STATUS_SUCCESS) {
                error = "the font " + typeface.family + " cannot be used";
                return false;
            }
            typeface.advanceEm[i] = AdvanceEm(typeface.faces[i], fonts.options);
        }
    }
    return true;
}

void FreeFonts(FontSet& fonts)
{
    for (auto& entry : fonts.scaled) cairo_scaled_font_destroy(entry.second);
    fonts.scaled.clear();
    for (Typeface& typeface : fonts.typefaces) {
        for (cairo_font_face_t*& face : typeface.faces) {
            if (face) cairo_font_face_destroy(face);
            face = nullptr;
        }
    }
    if (fonts.options) cairo_font_options_destroy(fonts.options);
    fonts.options = nullptr;
}

cairo_scaled_font_t* ScaledFont(FontSet& fonts, bool serif, bool bold, bool italic, std::int32_t size,
                                std::int32_t advance)
{
    const int face = (bold ? 1 : 0) + (italic ? 2 : 0);
    const auto key = std::make_tuple(face + (serif ? 4 : 0), size, advance);
    if (const auto found = fonts.scaled.find(key); found != fonts.scaled.end()) return found->second;
    // A stream that keeps changing sizes cannot make the cache grow for ever.
    constexpr std::size_t mostKept = 64;
    if (fonts.scaled.size() >= mostKept) {
        for (auto& entry : fonts.scaled) cairo_scaled_font_destroy(entry.second);
        fonts.scaled.clear();
    }
    // Stretched or squeezed across so that the glyph's advance is the pitch;
    // a made-up oblique leans its tops right (y grows downwards).
    const Typeface& typeface = fonts.typefaces[serif ? 1 : 0];
    const double across = advance / UnitsPerPointX / typeface.advanceEm[face], down = size / UnitsPerPointY;
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, across, 0, -typeface.slant[face] * down, down, 0, 0);
    cairo_scaled_font_t* font = cairo_scaled_font_create(typeface.faces[face], &matrix, &fonts.deviceMatrix, fonts.options);
    fonts.scaled.emplace(key, font);
    return font;
}
