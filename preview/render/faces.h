#pragma once
// Where the font families' faces are: through fontconfig where the system
// has it (fontconfigfaces.cpp), in font files on Windows (fontfiles.cpp).
// Each family is looked up once, when its first text is drawn.
#include <string>
#include <vector>

// One style's face, and what is made up for it where the family lacks it.
struct FaceSource {
    std::string path;         // the font file, UTF-8
    int index = 0;            // the face within the file
    bool madeUpBold = false;  // drawn emboldened from a lighter face
    double slant = 0;         // a made-up oblique's lean, drawn by shearing
};

// A family's four styles: regular, bold, italic, bold italic.
struct FamilyFaces {
    std::string family;  // the family found
    FaceSource styles[4];
};

// A name that stands for some family rather than one of that name:
// "monospace", "mono", "sans-serif", "sans", "serif".
bool IsGenericFamily(const std::string& family);

// The family asked for; fellBack says it is not installed and another
// stands in (an unknown family falls back to a monospace one; fontconfig's
// default monospace family gives way to one with all four faces of its
// own). False, with the reason, when there is no font at all.
bool FindFamily(const std::string& family, FamilyFaces& found, bool& fellBack, std::string& error);
// The first serif monospace family installed, for letter quality; false
// when there is none.
bool FindSerifFamily(FamilyFaces& found);

// The font file's bytes, read whole; false when it cannot be read.
bool ReadFontFile(const std::string& path, std::vector<unsigned char>& bytes);

// The lean of a made-up oblique, as fontconfig's own rule gives it.
constexpr double madeUpSlant = 0.2;
