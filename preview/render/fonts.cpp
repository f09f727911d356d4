#include "fonts.h"

#include <cairo-ft.h>
#include <strings.h>


#include "page.h"

// The font file read whole (a UTF-8 folder name would defeat FreeType's own
// opening of a file on Windows: the host reads it) and FreeType's face of it, shared by the
// face and by cairo's face made of it, each of which may outlive the other.
struct LoadedFace {
    std::vector<unsigned char> bytes;
    FT_Face face = nullptr;
    int holders = 1;
};

namespace {

const cairo_user_data_key_t loadedKey{};

void Release(void* data)
{
    auto* loaded = static_cast<LoadedFace*>(data);
    if (--loaded->holders > 0) return;
    FT_Done_Face(loaded->face);
    delete loaded;
}

// One library for the whole run: cairo's faces may outlive the fonts.
FT_Library Library()
{
    static FT_Library library = nullptr;
    if (!library && FT_Init_FreeType(&library) != 0) library = nullptr;
    return library;
}

LoadedFace* Load(const FaceSource& source)
{
    if (!Library()) return nullptr;
    auto* loaded = new LoadedFace;
    if (!ReadFontFile(source.path, loaded->bytes) ||
        FT_New_Memory_Face(Library(), loaded->bytes.data(), static_cast<FT_Long>(loaded->bytes.size()), source.index,
                           &loaded->face) != 0 ||
        !FT_IS_SCALABLE(loaded->face)) {
        if (loaded->face) FT_Done_Face(loaded->face);
        delete loaded;
        return nullptr;
    }
    return loaded;
}

// The width of a digit at an em of 1, from the unhinted outlines: all
// characters of a character-cell font, the average one of a proportional one.
double AdvanceEm(Face& face)
{
    const FT_Face ft = face.loaded->face;
    if (FT_Load_Glyph(ft, LookUpGlyph(face, U'0'), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0 || ft->units_per_EM == 0 ||
        ft->glyph->metrics.horiAdvance <= 0)
        return 0.6;
    return static_cast<double>(ft->glyph->metrics.horiAdvance) / ft->units_per_EM;
}

// The same as cairo measures it, with its made-up bold.
double CairoAdvanceEm(cairo_font_face_t* face, const cairo_font_options_t* options)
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

// Looks the typeface's family up, once; false when it has none.
bool LookUp(FontSet& fonts, bool serif)
{
    Typeface& typeface = fonts.typefaces[serif ? 1 : 0];
    if (!typeface.looked) {
        typeface.looked = true;
        FamilyFaces found;
        const bool ok = serif ? (fonts.serifFound = FindSerifFamily(found))
                              : FindFamily(fonts.familyAsked, found, fonts.familyFellBack, fonts.error);
        if (ok) {
            typeface.family = found.family;
            for (int style = 0; style < 4; ++style) typeface.faces[style].source = found.styles[style];
        }
    }
    return !typeface.family.empty();
}

}  // namespace

bool IsGenericFamily(const std::string& family)
{
    for (const char* generic : {"monospace", "mono", "sans-serif", "sans", "serif"})
        if (strcasecmp(family.c_str(), generic) == 0) return true;
    return false;
}

void StartFonts(FontSet& fonts, const std::string& family, const cairo_matrix_t& deviceMatrix)
{
    fonts.familyAsked = family;
    fonts.deviceMatrix = deviceMatrix;
    fonts.options = cairo_font_options_create();
    // Unhinted outlines and metrics: the glyphs go where the printer put them.
    cairo_font_options_set_hint_style(fonts.options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fonts.options, CAIRO_HINT_METRICS_OFF);
}

void FreeFonts(FontSet& fonts)
{
    for (auto& entry : fonts.scaled) cairo_scaled_font_destroy(entry.second);
    fonts.scaled.clear();
    for (Typeface& typeface : fonts.typefaces) {
        for (Face& face : typeface.faces) {
            if (face.cairo) cairo_font_face_destroy(face.cairo);
            face.cairo = nullptr;
            if (face.loaded) Release(face.loaded);
            face.loaded = nullptr;
        }
    }
    if (fonts.options) cairo_font_options_destroy(fonts.options);
    fonts.options = nullptr;
}

Face* FaceFor(FontSet& fonts, bool serif, bool bold, bool italic)
{
    // Without a serif family letter quality is drawn in the family's own faces.
    if (serif && !LookUp(fonts, true)) serif = false;
    if (!LookUp(fonts, serif)) return nullptr;
    Typeface& typeface = fonts.typefaces[serif ? 1 : 0];
    Face& face = typeface.faces[(bold ? 1 : 0) + (italic ? 2 : 0)];
    if (!face.tried) {
        face.tried = true;
        face.loaded = Load(face.source);
        if (face.loaded) face.advanceEm = AdvanceEm(face);
    }
    if (!face.loaded) {
        fonts.error = "the font " + typeface.family + " cannot be used";
        return nullptr;
    }
    return &face;
}

FT_Face FreeTypeFace(const Face& face) { return face.loaded->face; }

const std::vector<unsigned char>& FaceBytes(const Face& face) { return face.loaded->bytes; }

std::uint32_t LookUpGlyph(Face& face, char32_t code)
{
    const FT_UInt glyph = FT_Get_Char_Index(face.loaded->face, code);
    // Beyond the blocks' reach the answer is not kept.
    if (code > 0x10FFFF || glyph >= 0xFFFF) return glyph;
    const std::size_t block = code >> 8;
    if (face.glyphBlocks.size() <= block) face.glyphBlocks.resize(block + 1);
    if (!face.glyphBlocks[block]) face.glyphBlocks[block] = std::make_unique<std::array<std::uint16_t, 256>>();
    (*face.glyphBlocks[block])[code & 0xFF] = static_cast<std::uint16_t>(glyph + 1);
    return glyph;
}

cairo_scaled_font_t* ScaledFont(FontSet& fonts, Face& face, std::int32_t size, std::int32_t advance)
{
    if (!face.cairo) {
        face.cairo = cairo_ft_font_face_create_for_ft_face(face.loaded->face, 0);
        ++face.loaded->holders;
        if (cairo_font_face_set_user_data(face.cairo, &loadedKey, face.loaded, Release) != CAIRO_STATUS_SUCCESS)
            Release(face.loaded);
        if (face.source.madeUpBold) cairo_ft_font_face_set_synthesize(face.cairo, CAIRO_FT_SYNTHESIZE_BOLD);
        face.cairoAdvanceEm = CairoAdvanceEm(face.cairo, fonts.options);
    }
    if (cairo_font_face_status(face.cairo) != CAIRO_STATUS_SUCCESS) return nullptr;
    const auto key = std::make_tuple(static_cast<const Face*>(&face), size, advance);
    if (const auto found = fonts.scaled.find(key); found != fonts.scaled.end()) return found->second;
    // A stream that keeps changing sizes cannot make the cache grow for ever.
    constexpr std::size_t mostKept = 64;
    if (fonts.scaled.size() >= mostKept) {
        for (auto& entry : fonts.scaled) cairo_scaled_font_destroy(entry.second);
        fonts.scaled.clear();
    }
    // Stretched or squeezed across so that the glyph's advance is the pitch;
    // a made-up oblique leans its tops right (y grows downwards).
    const double across = advance / UnitsPerPointX / face.cairoAdvanceEm, down = size / UnitsPerPointY;
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, across, 0, -face.source.slant * down, down, 0, 0);
    cairo_scaled_font_t* font = cairo_scaled_font_create(face.cairo, &matrix, &fonts.deviceMatrix, fonts.options);
    fonts.scaled.emplace(key, font);
    return font;
}
