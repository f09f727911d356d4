#include <array>

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include "faces.h"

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

// Takes the matches into the typeface's faces (and frees them).
void MakeTypeface(Typeface& typeface, Matches& matches)
{
    FcChar8* found = nullptr;
    if (FcPatternGetString(matches[0], FC_FAMILY, 0, &found) == FcResultMatch)
        typeface.family = reinterpret_cast<const char*>(found);
    for (std::size_t i = 0; i < matches.size(); ++i) {
        // Sheared by the text's font matrix, which a PDF keeps: cairo's own
        // made-up oblique comes out upright in a PDF's embedded font.
        typeface.slant[i] = MadeUpSlant(matches[i]);
        typeface.faces[i] = cairo_ft_font_face_create_for_pattern(matches[i]);
    }
    FreeMatches(matches);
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

bool FindTypefaces(FontSet& fonts, const std::string& family, std::string& error)
{
    Matches main = MatchMainFamily(fonts, family);
    if (!Found(main)) {
        FreeMatches(main);
        error = "no font found for " + family;
        return false;
    }
    Matches serif = MatchSerifFamily();
    fonts.serifFound = Found(serif);
    if (!fonts.serifFound) serif = MatchMainFamily(fonts, family);
    MakeTypeface(fonts.typefaces[0], main);
    if (!Found(serif)) {
        FreeMatches(serif);
        error = "no font found for " + family;
        return false;
    }
    MakeTypeface(fonts.typefaces[1], serif);
    return true;
}
