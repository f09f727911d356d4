// Faces from font files through FreeType, where there is no fontconfig
// (Windows): the program's own DejaVu Sans Mono by default, the usual
// monospace families of the Windows fonts folder by name. The PDF then
// names each face as its file does.
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "faces.h"
#include "fontfolders.h"

namespace {

// A family's files for its four styles; a style without one is made up
// from the regular face.
struct FamilyFiles {
    std::string_view family;
    std::array<std::string_view, 4> files;
};
constexpr std::array<FamilyFiles, 4> families = {{
    {"DejaVu Sans Mono",
     {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-BoldOblique.ttf"}},
    {"Consolas", {"consola.ttf", "consolab.ttf", "consolai.ttf", "consolaz.ttf"}},
    {"Courier New", {"cour.ttf", "courbd.ttf", "couri.ttf", "courbi.ttf"}},
    {"Lucida Console", {"lucon.ttf", {}, {}, {}}},
}};

bool SameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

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

cairo_font_face_t* LoadFace(const std::string& path, int synthesize)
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
    // Made up in the glyphs' outlines, not by the text's matrix, which text
    // extraction would take for text set at an angle.
    if (synthesize) cairo_ft_font_face_set_synthesize(face, static_cast<unsigned>(synthesize));
    return face;
}

// The style's face of a family from the first folder that has its file.
cairo_font_face_t* FamilyFace(const FamilyFiles& family, int style)
{
    const bool own = !family.files[style].empty();
    const int synthesize = own ? 0
                               : (style & 1 ? CAIRO_FT_SYNTHESIZE_BOLD : 0) |
                                     (style & 2 ? CAIRO_FT_SYNTHESIZE_OBLIQUE : 0);
    const std::string_view file = own ? family.files[style] : family.files[0];
    for (const std::string& folder : FontFolders())
        if (cairo_font_face_t* face = LoadFace(folder + "\\" + std::string(file), synthesize)) return face;
    return nullptr;
}

}  // namespace

cairo_font_face_t* FindFace(const std::string& family, int style, std::string& familyFound)
{
    // The family named, then for any other name (a generic one too) the
    // first family there is.
    std::vector<const FamilyFiles*> order;
    for (const FamilyFiles& files : families)
        if (SameLetters(files.family, family)) order.push_back(&files);
    for (const FamilyFiles& files : families) order.push_back(&files);
    for (const FamilyFiles* files : order) {
        if (cairo_font_face_t* face = FamilyFace(*files, style)) {
            familyFound = files->family;
            return face;
        }
    }
    return nullptr;
}
