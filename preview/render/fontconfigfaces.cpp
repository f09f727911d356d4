#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include "faces.h"

namespace {

// The faces a style asks fontconfig for, in the order of FontSet::faces.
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

// Fontconfig's best face for the style; it falls back to another family (and
// marks a bold or oblique it lacks to be made up) rather than fail.
FcPattern* MatchFace(const std::string& family, const FaceStyle& style)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, style.weight);
    FcPatternAddInteger(pattern, FC_SLANT, style.slant);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

// Fontconfig asks for an oblique it makes up from the upright face with a
// shear in the pattern's matrix, which cairo leaves to the caller.
bool MadeUpSlant(FcPattern* match)
{
    FcMatrix* matrix = nullptr;
    return FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix && matrix->xy != 0;
}

}  // namespace

cairo_font_face_t* FindFace(const std::string& family, int style, std::string& familyFound)
{
    FcPattern* match = MatchFace(family, faceStyles[style]);
    if (!match) return nullptr;
    FcChar8* found = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch)
        familyFound = reinterpret_cast<const char*>(found);
    const bool madeUpSlant = MadeUpSlant(match);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    // Slanted in the glyphs' outlines, not by the text's matrix, which
    // text extraction would take for text set at an angle.
    if (madeUpSlant) cairo_ft_font_face_set_synthesize(face, CAIRO_FT_SYNTHESIZE_OBLIQUE);
    FcPatternDestroy(match);
    return face;
}
