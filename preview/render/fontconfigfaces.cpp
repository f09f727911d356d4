#include <array>
#include <cstdlib>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include "faces.h"
#include "facecache.h"

namespace {

// The family the package brings with all four faces of its own.
constexpr const char* fullFamily = "DejaVu Sans Mono";
// Serif monospace families for letter quality, the likeliest first.
constexpr std::array<const char*, 4> serifFamilies = {"Nimbus Mono PS", "FreeMono", "Courier New", "Courier 10 Pitch"};

// A bold face is at least demibold.
constexpr int boldFrom = FC_WEIGHT_DEMIBOLD;

struct ListedFace {
    FaceSource source;
    int weight = FC_WEIGHT_REGULAR;
    bool slanted = false;
    bool monospace = false;
};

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

// The family fontconfig's configuration gives for the name (its regular
// face); empty when there is no font at all.
std::string MatchFamily(const std::string& family, bool& hasName, bool& monospace)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::string found;
    FcChar8* name = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
        found = reinterpret_cast<const char*>(name);
        hasName = HasFamily(match, family);
        monospace = IsMonospace(match);
    }
    if (match) FcPatternDestroy(match);
    return found;
}

// The family's faces that a PDF can embed as subsets: TrueType and CFF
// outlines (a Type 1 copy of the same face is left out).
std::vector<ListedFace> ListFaces(const std::string& family)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_SPACING, FC_FONTFORMAT, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    std::vector<ListedFace> faces;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        FcChar8 *file = nullptr, *format = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
            FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch)
            continue;
        const std::string kind = reinterpret_cast<const char*>(format);
        if (kind != "TrueType" && kind != "CFF") continue;
        ListedFace face;
        face.source.path = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(font, FC_INDEX, 0, &face.source.index);
        FcPatternGetInteger(font, FC_WEIGHT, 0, &face.weight);
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        face.slanted = slant != FC_SLANT_ROMAN;
        face.monospace = IsMonospace(font);
        faces.push_back(face);
    }
    if (set) FcFontSetDestroy(set);
    return faces;
}

// The face nearest the weight among those of the kind; nullptr when none.
const ListedFace* Nearest(const std::vector<ListedFace>& faces, bool bold, bool slanted)
{
    const int target = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    const ListedFace* best = nullptr;
    for (const ListedFace& face : faces) {
        if ((face.weight >= boldFrom) != bold || face.slanted != slanted) continue;
        if (!best || std::abs(face.weight - target) < std::abs(best->weight - target)) best = &face;
    }
    return best;
}

// The four styles from the family's own faces; a style it lacks is made up
// from the nearest one it has: emboldened, or sheared so that italic leans
// whatever fontconfig's configuration makes up. False when the family has
// no upright face to start from.
bool TakeStyles(const std::vector<ListedFace>& faces, const std::string& family, FamilyFaces& found, bool& allOwn)
{
    if (!Nearest(faces, false, false)) return false;
    allOwn = true;
    for (int style = 0; style < 4; ++style) {
        const bool bold = style & 1, italic = style & 2;
        const ListedFace* face = Nearest(faces, bold, italic);
        FaceSource source;
        if (face) {
            source = face->source;
        } else {
            allOwn = false;
            const ListedFace* lighter = Nearest(faces, false, italic);
            const ListedFace* upright = Nearest(faces, bold, false);
            face = lighter ? lighter : upright ? upright : Nearest(faces, false, false);
            source = face->source;
            source.madeUpBold = bold && face->weight < boldFrom;
            source.slant = italic && !face->slanted ? madeUpSlant : 0.0;
        }
        found.styles[style] = source;
    }
    found.family = family;
    return true;
}

bool AllMonospace(const std::vector<ListedFace>& faces)
{
    for (const ListedFace& face : faces)
        if (!face.monospace) return false;
    return !faces.empty();
}

bool AskFamily(const std::string& family, FamilyFaces& found, bool& fellBack, std::string& error)
{
    bool hasName = false, monospace = false;
    std::string name = MatchFamily(family, hasName, monospace);
    const bool generic = IsGenericFamily(family);
    fellBack = !generic && !hasName;
    if (fellBack && !monospace) name = MatchFamily("monospace", hasName, monospace);
    bool allOwn = false;
    const bool usable = !name.empty() && TakeStyles(ListFaces(name), name, found, allOwn);
    if (!usable || ((generic || fellBack) && !allOwn)) {
        FamilyFaces full;
        bool fullOwn = false;
        if (TakeStyles(ListFaces(fullFamily), fullFamily, full, fullOwn) && (fullOwn || !usable)) {
            found = full;
            fellBack = !generic && strcasecmp(family.c_str(), fullFamily) != 0;
            return true;
        }
    }
    if (!usable) error = "no font found for " + family;
    return usable;
}

bool AskSerifFamily(FamilyFaces& found)
{
    for (const char* family : serifFamilies) {
        const std::vector<ListedFace> faces = ListFaces(family);
        bool allOwn = false;
        if (AllMonospace(faces) && TakeStyles(faces, family, found, allOwn)) return true;
    }
    return false;
}

// What makes fontconfig's answers what they are: its configuration's files
// and folders and the font folders, as they stand now.
void StampConfiguration(std::vector<FileStamp>& stamps)
{
    FcConfig* config = FcConfigGetCurrent();
    for (FcStrList* list : {FcConfigGetConfigFiles(config), FcConfigGetConfigDirs(config), FcConfigGetFontDirs(config)}) {
        for (FcChar8* path; list && (path = FcStrListNext(list));) {
            FileStamp stamp;
            if (StampOf(reinterpret_cast<const char*>(path), stamp)) stamps.push_back(stamp);
        }
        if (list) FcStrListDone(list);
    }
}

// The cache read at the first look-up; valid while it held then.
struct Remembered {
    bool loaded = false;
    bool valid = false;
    FaceCache cache;
};

Remembered& Memory()
{
    static Remembered memory;
    if (!memory.loaded) {
        memory.loaded = true;
        memory.valid = LoadFaceCache(memory.cache);
    }
    return memory;
}

const CachedFamily* Recall(const std::string& asked, bool serif)
{
    Remembered& memory = Memory();
    if (!memory.valid) return nullptr;
    for (const CachedFamily& family : memory.cache.families)
        if (family.serif == serif && family.asked == asked) return &family;
    return nullptr;
}

// Keeps fontconfig's answer, with the families already kept while the
// cache still held, stamped as things stand now.
void Remember(const CachedFamily& family)
{
    Remembered& memory = Memory();
    if (!memory.valid) memory.cache.families.clear();
    memory.cache.families.push_back(family);
    memory.cache.environment = FontconfigEnvironment();
    memory.cache.stamps.clear();
    StampConfiguration(memory.cache.stamps);
    for (const CachedFamily& kept : memory.cache.families)
        for (const FaceSource& source : kept.faces.styles) {
            FileStamp stamp;
            if (!StampOf(source.path, stamp)) return;
            memory.cache.stamps.push_back(stamp);
        }
    memory.valid = true;
    SaveFaceCache(memory.cache);
}

}  // namespace

bool FindFamily(const std::string& family, FamilyFaces& found, bool& fellBack, std::string& error)
{
    if (const CachedFamily* kept = Recall(family, false)) {
        found = kept->faces;
        fellBack = kept->fellBack;
        return true;
    }
    if (!AskFamily(family, found, fellBack, error)) return false;
    Remember({family, false, fellBack, found});
    return true;
}

bool FindSerifFamily(FamilyFaces& found)
{
    if (const CachedFamily* kept = Recall("", true)) {
        found = kept->faces;
        return true;
    }
    if (!AskSerifFamily(found)) return false;
    Remember({"", true, false, found});
    return true;
}
