/*
 * Collects the glyphs a document uses from each face and, at the end, writes those faces into the
 * PDF as subsets. FontOf gives a face its object number and resource name while pages are drawn,
 * and AppendGlyphs marks glyphs in the same record. WriteFonts has to come after the last page,
 * since the subset, its tag and the ToUnicode map are all built from those marks. By then
 * fonts.dictionary must hold a number from NewObject.
 */
#include "pdffonts.h"

#include <hb-subset.h>

#include <cmath>

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H

namespace {

// The face's PostScript name as a PDF name may hold it.
std::string PostScriptName(FT_Face face)
{
    const char* given = FT_Get_Postscript_Name(face);
    std::string name;
    // Dropping all but letters, digits, - and _ keeps out delimiters such as / and ( that would
    // end the PDF name early: "Foo Sans/B" becomes FooSansB. A null name is read as an empty one.
    for (const char* c = given ? given : ""; *c; ++c)
        if ((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || *c == '-' || *c == '_')
            name += *c;
    return name.empty() ? "Font" : name;
}

// Six capitals that stand for the glyphs kept, as a subset's name begins.
std::string SubsetTag(const EmbeddedFont& font)
{
    std::uint32_t hash = 2166136261u;
    for (std::size_t glyph = 0; glyph < font.used.size(); ++glyph)
        if (font.used[glyph]) hash = (hash ^ static_cast<std::uint32_t>(glyph)) * 16777619u;
    // Two fonts may use the same glyph indices; mixing in the resource number, which differs for
    // each font, gives them different hashes.
    hash ^= static_cast<std::uint32_t>(font.name) * 2654435761u;
    std::string tag;
    for (int i = 0; i < 6; ++i, hash /= 26) tag += static_cast<char>('A' + hash % 26);
    return tag + "+";
}

// The subset of the face with the glyphs used, each at its own index.
hb_blob_t* Subset(const EmbeddedFont& font)
{
    const std::vector<unsigned char>& bytes = FaceBytes(*font.face);
    // The blob only points at the face's bytes, so they must stay in place until the face below is
    // destroyed. That face holds its own reference to the blob, which is why ours can be dropped
    // at once.
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned>(bytes.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(font.face->source.index));
    hb_blob_destroy(blob);
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    hb_blob_t* subset = nullptr;
    if (input) {
        hb_set_t* glyphs = hb_subset_input_glyph_set(input);
        for (std::size_t glyph = 0; glyph < font.used.size(); ++glyph)
            if (font.used[glyph]) hb_set_add(glyphs, static_cast<hb_codepoint_t>(glyph));
        // Without this flag the subsetter would renumber the glyphs, and the codes already written
        // in the page contents would pick the wrong ones.
        hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
        if (hb_face_t* made = hb_subset_or_fail(face, input)) {
            // The blob has its own reference and outlives the face it came from. The caller must
            // destroy it, and gets null when any step of the subsetting failed.
            subset = hb_face_reference_blob(made);
            hb_face_destroy(made);
        }
        hb_subset_input_destroy(input);
    }
    hb_face_destroy(face);
    return subset;
}

bool HasTable(hb_blob_t* font, hb_tag_t tag)
{
    hb_face_t* face = hb_face_create(font, 0);
    // HarfBuzz gives an empty blob, not null, for a table the font lacks, so the length is the
    // test.
    hb_blob_t* table = hb_face_reference_table(face, tag);
    const bool has = hb_blob_get_length(table) > 0;
    hb_blob_destroy(table);
    hb_face_destroy(face);
    return has;
}

void AppendUtf16(std::string& out, char32_t code)
{
    constexpr char digits[] = "0123456789ABCDEF";
    const auto unit = [&](unsigned value) {
        for (int shift = 12; shift >= 0; shift -= 4) out += digits[value >> shift & 0xF];
    };
    // Characters past U+FFFF take a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper
    // bits give D83D and whose low ten bits give DE00.
    if (code < 0x10000) {
        unit(code);
    } else {
        unit(0xD800 + ((code - 0x10000) >> 10));
        unit(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
}

// The characters each glyph stands for, as text extraction reads them.
std::string ToUnicode(const EmbeddedFont& font)
{
    std::string map =
        "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
        "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
    std::vector<std::size_t> glyphs;
    // Starts at 1 because FontOf marks glyph 0 as used with no character to read back. Where
    // several characters share a glyph, the first one drawn is what text extraction finds.
    for (std::size_t glyph = 1; glyph < font.used.size(); ++glyph)
        if (font.used[glyph] && font.text[glyph] != 0) glyphs.push_back(glyph);
    // At most a hundred to a block.
    for (std::size_t first = 0; first < glyphs.size(); first += 100) {
        // With 250 glyphs the blocks hold 100, 100 and 50; each must state its exact count before
        // its entries.
        const std::size_t end = std::min(glyphs.size(), first + 100);
        AppendInteger(map, static_cast<std::int64_t>(end - first));
        map += " beginbfchar\n";
        for (std::size_t i = first; i < end; ++i) {
            map += '<';
            AppendUtf16(map, static_cast<char32_t>(glyphs[i]));
            map += "><";
            AppendUtf16(map, font.text[glyphs[i]]);
            map += ">\n";
        }
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
    return map;
}

// Font units to thousandths of an em, the scale of PDF font metrics: 1024 units at 2048 to the em
// are 500.
double Thousandths(FT_Face face, double units) { return units * 1000.0 / face->units_per_EM; }

bool WriteFont(EmbeddedFont& font, PdfWriter& writer, std::string& error)
{
    const FT_Face ft = FreeTypeFace(*font.face);
    hb_blob_t* subset = Subset(font);
    // Checked before any further object is numbered or written, so a failure here adds nothing to
    // the output.
    if (!subset || hb_blob_get_length(subset) == 0) {
        if (subset) hb_blob_destroy(subset);
        error = "the font " + std::string(ft->family_name ? ft->family_name : "") + " cannot be embedded";
        return false;
    }
    const bool cff = HasTable(subset, HB_TAG('C', 'F', 'F', ' '));
    const std::string name = SubsetTag(font) + PostScriptName(ft);
    // The numbers are taken first because the objects refer to each other before they are written.
    // The Type 0 font already has its number from FontOf.
    const int descendant = NewObject(writer), descriptor = NewObject(writer), file = NewObject(writer),
              unicode = NewObject(writer);

    std::string out = "<</Type/Font/Subtype/Type0/BaseFont/" + name + "/Encoding/Identity-H/DescendantFonts[";
    AppendReference(out, descendant);
    out += "]/ToUnicode ";
    AppendReference(out, unicode);
    out += ">>";
    WriteObject(writer, font.number, out);

    out = std::string("<</Type/Font/Subtype/") + (cff ? "CIDFontType0" : "CIDFontType2") + "/BaseFont/" + name +
          "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor ";
    AppendReference(out, descriptor);
    out += "/DW ";
    // No widths array is written, so this default width holds for every glyph of the font.
    AppendInteger(out, font.width);
    // TrueType outlines need a map from character code to glyph. Identity is right because the
    // subset keeps the face's indices.
    out += cff ? ">>" : "/CIDToGIDMap/Identity>>";
    WriteObject(writer, descendant, out);

    const TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    // Symbolic (its own glyph indices), italic where the face is. No italic
    // angle and no fixed pitch whatever the face: text extraction then lays
    // the columns out as the printer put them.
    out = "<</Type/FontDescriptor/FontName/" + name + "/Flags ";
    AppendInteger(out, 4 | ((ft->style_flags & FT_STYLE_FLAG_ITALIC) ? 64 : 0));
    out += "/FontBBox[";
    for (const FT_Pos edge : {ft->bbox.xMin, ft->bbox.yMin, ft->bbox.xMax, ft->bbox.yMax}) {
        AppendNumber(out, Thousandths(ft, static_cast<double>(edge)));
        out += ' ';
    }
    // Turns the space after the last edge into the closing bracket.
    out.back() = ']';
    out += "/ItalicAngle 0/Ascent ";
    AppendNumber(out, Thousandths(ft, ft->ascender));
    out += "/Descent ";
    AppendNumber(out, Thousandths(ft, ft->descender));
    out += "/CapHeight ";
    // The OS/2 table has a capital height only from version 2 on; without it the ascender stands
    // in.
    AppendNumber(out, Thousandths(ft, os2 && os2->version >= 2 ? os2->sCapHeight : ft->ascender));
    out += "/StemV 80";
    out += cff ? "/FontFile3 " : "/FontFile2 ";
    AppendReference(out, file);
    out += ">>";
    WriteObject(writer, descriptor, out);

    unsigned length = 0;
    const char* data = hb_blob_get_data(subset, &length);
    std::string entries = cff ? "/Subtype/OpenType" : "/Length1 ";
    // Length1 is the font's size before deflating; the deflated length is added by WriteStream.
    if (!cff) AppendInteger(entries, length);
    WriteStream(writer, file, entries, std::string_view(data, length));
    // Not earlier: data points into this blob until WriteStream has deflated it.
    hb_blob_destroy(subset);
    WriteStream(writer, unicode, "", ToUnicode(font));
    return true;
}

}  // namespace

EmbeddedFont& FontOf(EmbeddedFonts& fonts, PdfWriter& writer, Face& face)
{
    // Matched by the address of the face, so a Face must stay where it is for as long as the
    // document is being written.
    for (EmbeddedFont& font : fonts.fonts)
        if (font.face == &face) return font;
    EmbeddedFont& font = fonts.fonts.emplace_back();
    font.face = &face;
    font.number = NewObject(writer);
    // Counted after the insertion, so names run from 1: /F1, /F2 and so on.
    font.name = static_cast<int>(fonts.fonts.size());
    font.width = std::max(1, static_cast<int>(std::lround(face.advanceEm * 1000.0)));
    // At least one entry, so that glyph 0, which AppendGlyphs falls back to for indices out of
    // range, exists even in a face that reports no glyphs.
    const std::size_t glyphs = static_cast<std::size_t>(std::max<FT_Long>(1, FreeTypeFace(face)->num_glyphs));
    font.used.assign(glyphs, false);
    font.used[0] = true;
    font.text.assign(glyphs, 0);
    return font;
}

bool WriteFonts(EmbeddedFonts& fonts, PdfWriter& writer, std::string& error)
{
    // Stops at the first face that fails, before the dictionary naming the fonts is written.
    for (EmbeddedFont& font : fonts.fonts)
        if (!WriteFont(font, writer, error)) return false;
    std::string out = "<<";
    for (const EmbeddedFont& font : fonts.fonts) {
        out += "/F";
        AppendInteger(out, font.name);
        out += ' ';
        AppendReference(out, font.number);
    }
    out += ">>";
    WriteObject(writer, fonts.dictionary, out);
    return true;
}
