// Faces from font files through FreeType, where there is no fontconfig
// (Windows): the program's own DejaVu Sans Mono by default, the usual
// monospace families of the Windows fonts folder by name, Courier New for
// letter quality. The PDF then names each face as its file does.
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <strings.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "faces.h"
#include "fontfolders.h"

namespace {

// A family's files for its four styles, in the order of Typeface::faces; a
// style without its file (or without one at all) is made up from the
// regular face.
struct FamilyFiles {
    const char* family;
    std::array<std::string_view, 4> files;
};
constexpr std::array<FamilyFiles, 4> families = {{
    {"DejaVu Sans Mono",
     {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-BoldOblique.ttf"}},
    {"Consolas", {"consola.ttf", "consolab.ttf", "consolai.ttf", "consolaz.ttf"}},
    {"Courier New", {"cour.ttf", "courbd.ttf", "couri.ttf", "courbi.ttf"}},
    {"Lucida Console", {"lucon.ttf", {}, {}, {}}},
}};
// The serif monospace family of letter quality that Windows has.
const FamilyFiles& serifFamily = families[2];

// The lean of a made-up oblique, as fontconfig gives it.
constexpr double madeUpSlant = 0.2;

// A face read whole into memory (a UTF-8 folder name would defeat
// FreeType's own opening of a file); cairo's face owns both.
struct LoadedFace {
    std::vector<FT_Byte> bytes;
    FT_Face face = nullptr;
};

const cairo_user_data_key_t loadedKey{};

void FreeLoaded(void* data)
{
    auto* loaded = static_cast<LoadedFace*>(data);
    FT_Done_Face(loaded->face);
    delete loaded;
}

FT_Library Library()
{
    static FT_Library library = nullptr;
    if (!library && FT_Init_FreeType(&library) != 0) library = nullptr;
    return library;
}

cairo_font_face_t* LoadFace(const std::string& path)
{
    std::ifstream in(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
    if (!in || !Library()) return nullptr;
    auto* loaded = new LoadedFace;
    loaded->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (FT_New_Memory_Face(Library(), loaded->bytes.data(), static_cast<FT_Long>(loaded->bytes.size()), 0,
                           &loaded->face) != 0) {
        delete loaded;
        return nullptr;
    }
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(loaded->face, 0);
    if (cairo_font_face_set_user_data(face, &loadedKey, loaded, FreeLoaded) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        FreeLoaded(loaded);
        return nullptr;
    }
    return face;
}

// The file's face from the first folder that has it.
cairo_font_face_t* FindFile(std::string_view file)
{
    for (const std::string& folder : FontFolders())
        if (cairo_font_face_t* face = LoadFace(folder + "\\" + std::string(file))) return face;
    return nullptr;
}

// The family's four faces; false (and no faces) when it has no regular one.
bool MakeTypeface(Typeface& typeface, const FamilyFiles& family)
{
    for (int style = 0; style < 4; ++style) {
        cairo_font_face_t* face = family.files[style].empty() ? nullptr : FindFile(family.files[style]);
        const bool own = face != nullptr;
        typeface.faces[style] = own ? face : FindFile(family.files[0]);
        if (!typeface.faces[style]) {
            for (cairo_font_face_t*& made : typeface.faces) {
                if (made) cairo_font_face_destroy(made);
                made = nullptr;
            }
            return false;
        }
        // A made-up bold is drawn emboldened, a made-up oblique leans by the
        // font matrix (which a PDF keeps), as fontconfig's are.
        if (!own && (style & 1)) cairo_ft_font_face_set_synthesize(typeface.faces[style], CAIRO_FT_SYNTHESIZE_BOLD);
        typeface.slant[style] = !own && (style & 2) ? madeUpSlant : 0.0;
    }
    typeface.family = family.family;
    return true;
}

// The first family there is, from the default on.
const FamilyFiles* MakeFirstTypeface(Typeface& typeface)
{
    for (const FamilyFiles& family : families)
        if (MakeTypeface(typeface, family)) return &family;
    return nullptr;
}

}  // namespace

bool FindTypefaces(FontSet& fonts, const std::string& family, std::string& error)
{
    const FamilyFiles* found = nullptr;
    for (const FamilyFiles& files : families)
        if (strcasecmp(files.family, family.c_str()) == 0 && MakeTypeface(fonts.typefaces[0], files)) found = &files;
    fonts.familyFellBack = !found && !IsGenericFamily(family);
    if (!found) found = MakeFirstTypeface(fonts.typefaces[0]);
    if (!found) {
        error = "no font found for " + family;
        return false;
    }
    fonts.serifFound = MakeTypeface(fonts.typefaces[1], serifFamily);
    if (!fonts.serifFound) MakeTypeface(fonts.typefaces[1], *found);
    return true;
}
