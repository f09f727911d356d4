// Faces from font files through FreeType, where there is no fontconfig
// (Windows): the program's own DejaVu Sans Mono by default, the usual
// monospace families of the Windows fonts folder by name, Courier New for
// letter quality. The PDF then names each face as its file does.
#include <strings.h>

#include <array>
#include <string_view>

#include "documentfiles.h"
#include "faces.h"
#include "fontfolders.h"

namespace {

// A family's files for its four styles (regular, bold, italic, bold italic); a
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

// The file's path in the first folder that has it; empty when none does.
std::string FindFile(std::string_view file)
{
    for (const std::string& folder : FontFolders()) {
        const std::string path = folder + "\\" + std::string(file);
        if (KindOfName(path) == NameKind::Regular) return path;
    }
    return {};
}

// The family's four styles; false when it has no regular face. A made-up
// bold is drawn emboldened, a made-up oblique sheared, as fontconfig's are.
bool TakeStyles(FamilyFaces& found, const FamilyFiles& family)
{
    const std::string regular = FindFile(family.files[0]);
    if (regular.empty()) return false;
    for (int style = 0; style < 4; ++style) {
        const std::string own = family.files[style].empty() ? std::string() : FindFile(family.files[style]);
        FaceSource& source = found.styles[style];
        source = FaceSource{};
        source.path = own.empty() ? regular : own;
        source.madeUpBold = own.empty() && (style & 1);
        source.slant = own.empty() && (style & 2) ? madeUpSlant : 0.0;
    }
    found.family = family.family;
    return true;
}

}  // namespace

bool FindFamily(const std::string& family, FamilyFaces& found, bool& fellBack, std::string& error)
{
    for (const FamilyFiles& files : families)
        if (strcasecmp(files.family, family.c_str()) == 0 && TakeStyles(found, files)) {
            fellBack = false;
            return true;
        }
    fellBack = !IsGenericFamily(family);
    for (const FamilyFiles& files : families)
        if (TakeStyles(found, files)) return true;
    error = "no font found for " + family;
    return false;
}

bool FindSerifFamily(FamilyFaces& found) { return TakeStyles(found, serifFamily); }
