#include "fonts.h"

#include <array>

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

namespace {

// The faces a style asks fontconfig for, in the order of Typeface::faces.
struct FaceStyle {
    int weight;
    int slant;
};
constexpr FaceStyle faceStyles[4] = {
    {FC_WEIGHT_REGULAR, FC_SLANT_ROMAN},
    {FC_WEIGHT_BOLD, FC_SLANT_ROMAN},
    {FC_WEIGHT_REGULAR, FC_SLANT_ITALIC},
    {FC_WEIGHT_BOLD, FC_SLANT_ITALIC},
};

// The family the package brings with all four faces of its own.
constexpr const char* fullFamily = "DejaVu Sans Mono";
// Serif monospace families for letter quality, the likeliest first.
constexpr std::array<const char*, 4> serifFamilies = {"Nimbus Mono PS", "FreeMono", "Courier New", "Courier 10 Pitch"};

// Points are 1/72 in: 10 horizontal and 15 vertical units each.
constexpr double unitsPerPointX = 10.0, unitsPerPointY = 15.0;

using Matches = std::array<FcPattern*, 4>;

void FreeMatches(Matches& matches)
{
    for (FcPattern*& match : matches) {
        if (match) FcPatternDestroy(match);
        match = nullptr;
    }
}

// Fontconfig's best faces for the styles; it falls back to another family
// (and marks a bold or oblique it lacks to be made up) rather than fail.
Matches MatchFaces(const std::string& family)
{
    Matches matches{};
    for (std::size_t i = 0; i < matches.size(); ++i) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, faceStyles[i].weight);
        FcPatternAddInteger(pattern, FC_SLANT, faceStyles[i].slant);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        matches[i] = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
    }
    return matches;
}

bool Found(const Matches& matches)
{
    for (FcPattern* match : matches)
        if (!match) return false;
    return true;
}

// A name fontconfig resolves to some family rather than one of that name.
bool IsGenericFamily(const std::string& family)
{
    for (const char* generic : {"monospace", "mono", "sans-serif", "sans", "serif"})
        if (strcasecmp(family.c_str(), generic) == 0) return true;
    return false;
}

bool HasFamily(FcPattern* match, const std::string& family)
{
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0) return true;
    return false;
}

bool IsMonospace(FcPattern* match)
{
    int spacing = FC_PROPORTIONAL;
    return FcPatternGetInteger(match, FC_SPACING, 0, &spacing) == FcResultMatch && spacing >= FC_MONO;
}

// Fontconfig asks for an oblique it makes up from the upright face with a
// shear in the pattern's matrix, which cairo leaves to the caller.
double MadeUpSlant(FcPattern* match)
{
    FcMatrix* matrix = nullptr;
    return FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix ? matrix->xy : 0.0;
}

bool MadeUpBold(FcPattern* match)
{
    FcBool embolden = FcFalse;
    return FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch && embolden;
}

bool AllFacesOwn(const Matches& matches)
{
    for (FcPattern* match : matches)
        if (MadeUpSlant(match) != 0 || MadeUpBold(match)) return false;
    return true;
}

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

// Takes the matches into the typeface's faces (and frees them).
bool MakeTypeface(FontSet& fonts, Typeface& typeface, Matches& matches, std::string& error)
{
    FcChar8* found = nullptr;
    if (FcPatternGetString(matches[0], FC_FAMILY, 0, &found) == FcResultMatch)
        typeface.family = reinterpret_cast<const char*>(found);
    bool usable = true;
    for (std::size_t i = 0; i < matches.size(); ++i) {
        // Sheared by the text's font matrix, which a PDF keeps: cairo's own
        // made-up oblique comes out upright in a PDF's embedded font.
        typeface.slant[i] = MadeUpSlant(matches[i]);
        typeface.faces[i] = cairo_ft_font_face_create_for_pattern(matches[i]);
        if (cairo_font_face_status(typeface.faces[i]) != CAIRO_STATUS_SUCCESS) {
            usable = false;
            continue;
        }
        typeface.advanceEm[i] = AdvanceEm(typeface.faces[i], fonts.options);
    }
    FreeMatches(matches);
    if (!usable) error = "the font " + typeface.family + " cannot be used";
    return usable;
}

// The family asked for; an unknown one falls back to a monospace family, and
// the default one to the package's family of four faces when it lacks some.
Matches MatchMainFamily(FontSet& fonts, const std::string& family)
{
    Matches matches = MatchFaces(family);
    if (!Found(matches)) return matches;
    const bool generic = IsGenericFamily(family);
    fonts.familyFellBack = !generic && !HasFamily(matches[0], family);
    if (fonts.familyFellBack && !IsMonospace(matches[0])) {
        FreeMatches(matches);
        matches = MatchFaces("monospace");
        if (!Found(matches)) return matches;
    }
    if ((generic || fonts.familyFellBack) && !AllFacesOwn(matches)) {
        Matches full = MatchFaces(fullFamily);
        if (Found(full) && HasFamily(full[0], fullFamily) && AllFacesOwn(full)) {
            FreeMatches(matches);
            return full;
        }
        FreeMatches(full);
    }
    return matches;
}

// The first serif monospace family installed; none leaves the family's own.
Matches MatchSerifFamily()
{
    for (const char* family : serifFamilies) {
        Matches matches = MatchFaces(family);
        if (Found(matches) && HasFamily(matches[0], family) && IsMonospace(matches[0])) return matches;
        FreeMatches(matches);
    }
    return {};
}

}  // namespace

bool LoadFonts(FontSet& fonts, const std::string& family, const cairo_matrix_t& deviceMatrix, std::string& error)
{
    fonts.deviceMatrix = deviceMatrix;
    fonts.options = cairo_font_options_create();
    // Unhinted outlines and metrics: the glyphs go where the printer put them.
    cairo_font_options_set_hint_style(fonts.options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fonts.options, CAIRO_HINT_METRICS_OFF);
    Matches main = MatchMainFamily(fonts, family);
    if (!Found(main)) {
        FreeMatches(main);
        error = "no font found for " + family;
        return false;
    }
    Matches serif = MatchSerifFamily();
    fonts.serifFound = Found(serif);
    if (!fonts.serifFound) serif = MatchMainFamily(fonts, family);
    const bool made = MakeTypeface(fonts, fonts.typefaces[0], main, error);
    const bool serifMade = made && Found(serif) && MakeTypeface(fonts, fonts.typefaces[1], serif, error);
    FreeMatches(serif);
    return serifMade;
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
    const double across = advance / unitsPerPointX / typeface.advanceEm[face], down = size / unitsPerPointY;
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, across, 0, -typeface.slant[face] * down, down, 0, 0);
    cairo_scaled_font_t* font = cairo_scaled_font_create(typeface.faces[face], &matrix, &fonts.deviceMatrix, fonts.options);
    fonts.scaled.emplace(key, font);
    return font;
}
