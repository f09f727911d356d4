#include "pdffile.h"

#include <array>

#include "draw.h"

namespace {

void AppendColour(std::string& out, InkColor color)
{
    const InkRgb ink = ColourOf(color);
    for (const char* operators : {" rg ", " RG\n"}) {
        AppendNumber(out, ink.red / 255.0);
        out += ' ';
        AppendNumber(out, ink.green / 255.0);
        out += ' ';
        AppendNumber(out, ink.blue / 255.0);
        out += operators;
    }
}

// What the text operators have set, so that each is written only when it
// changes, and where the last run ended, so that the next one that goes on
// from there in the same font goes into the same string.
struct TextState {
    EmbeddedFont* font = nullptr;
    std::int32_t size = 0;
    int color = -1;
    bool emboldened = false;
    std::int32_t nextX = -1, baseline = 0, advance = 0;
    std::size_t stringEnd = 0;  // where the content ends after the last string, which is open
};

// One run: its face at its size, its stretch and lean in the text matrix,
// its glyphs as one string, or with the gap after each.
bool AppendRun(PdfFile& file, const TextRun& run, double pageHeight, FontSet& fonts, TextState& state)
{
    Face* face = FaceFor(fonts, run.serif, run.bold, run.italic);
    if (!face) return false;
    EmbeddedFont& font = state.font && state.font->face == face ? *state.font : FontOf(file.fonts, file.writer, *face);
    std::string& out = file.content;
    const bool goesOn = state.font == &font && state.size == run.size && state.color == static_cast<int>(run.color) &&
                        state.nextX == run.x && state.baseline == run.baseline && state.advance == run.advance &&
                        run.gap == 0 && state.stringEnd == out.size();
    if (goesOn) {
        out.resize(out.size() - 4);  // ">Tj\n"
        AppendGlyphs(out, font, run.text, 0, run.text.size());
        out += '>';
    }
    const double size = run.size / UnitsPerPointY;
    if (!goesOn && (state.font != &font || state.size != run.size)) {
        out += "/F";
        AppendInteger(out, font.name);
        out += ' ';
        AppendNumber(out, size);
        out += " Tf\n";
        state.font = &font;
        state.size = run.size;
    }
    if (state.color != static_cast<int>(run.color)) {
        AppendColour(out, run.color);
        state.color = static_cast<int>(run.color);
    }
    // A made-up bold is the outline stroked as well as filled, as wide as
    // FreeType's emboldening makes it.
    if (face->source.madeUpBold && !goesOn) {
        AppendNumber(out, size / 24);
        out += " w 2 Tr\n";
    } else if (state.emboldened && !face->source.madeUpBold) {
        out += "0 Tr\n";
    }
    state.emboldened = face->source.madeUpBold;
    state.nextX = run.x + static_cast<std::int32_t>(run.text.size()) * (run.advance + run.gap);
    state.baseline = run.baseline;
    state.advance = run.advance;
    if (goesOn) {
        out += "Tj\n";
        state.stringEnd = out.size();
        return true;
    }
    // Across: the face's own advance stretched to the run's, exact enough
    // that a long line keeps its cells (each glyph's width is the whole
    // thousandths of an em readers take, as cairo gives them too, a few
    // hundredths of a point at most over a line); the size is Tf's.
    const double across = run.advance / UnitsPerPointX / face->advanceEm / size;
    AppendNumber(out, across, 6);
    out += " 0 ";
    AppendNumber(out, face->source.slant);
    out += " 1 ";
    AppendNumber(out, run.x / UnitsPerPointX);
    out += ' ';
    AppendNumber(out, pageHeight - run.baseline / UnitsPerPointY);
    out += " Tm\n";
    if (run.gap == 0) {
        out += '<';
        AppendGlyphs(out, font, run.text, 0, run.text.size());
        out += ">Tj\n";
        state.stringEnd = out.size();
        return true;
    }
    std::string gap;
    AppendNumber(gap, -1000.0 * run.gap / UnitsPerPointX / (across * size));
    out += '[';
    for (std::size_t i = 0; i < run.text.size(); ++i) {
        if (i > 0) out += gap;
        out += '<';
        AppendGlyphs(out, font, run.text, i, i + 1);
        out += '>';
    }
    out += "]TJ\n";
    return true;
}

void AppendRules(std::string& out, const std::vector<Box>& rules, double pageHeight, int& color)
{
    bool open = false;
    for (const Box& box : rules) {
        if (box.width <= 0 || box.height <= 0) continue;
        if (color != static_cast<int>(box.color)) {
            if (open) out += "f\n";
            AppendColour(out, box.color);
            color = static_cast<int>(box.color);
        }
        AppendNumber(out, box.x / UnitsPerPointX);
        out += ' ';
        AppendNumber(out, pageHeight - (box.y + box.height) / UnitsPerPointY);
        out += ' ';
        AppendNumber(out, box.width / UnitsPerPointX);
        out += ' ';
        AppendNumber(out, box.height / UnitsPerPointY);
        out += " re\n";
        open = true;
    }
    if (open) out += "f\n";
}

// Bits in PDF's order, the first cell the highest, from a byte of a
// raster's word, whose first cell is the lowest.
constexpr std::array<unsigned char, 256> reversed = [] {
    std::array<unsigned char, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        for (int bit = 0; bit < 8; ++bit)
            if (byte >> bit & 1) table[byte] |= static_cast<unsigned char>(0x80 >> bit);
    return table;
}();

// The raster as an image mask; its resource name is /I<number>.
int WriteMask(PdfFile& file, const DotRaster& raster)
{
    const std::size_t rowBytes = (static_cast<std::size_t>(raster.columns) + 7) / 8;
    file.cells.resize(rowBytes * static_cast<std::size_t>(raster.rows));
    char* at = file.cells.data();
    for (std::int32_t row = 0; row < raster.rows; ++row) {
        const std::uint32_t* words = raster.words.data() + static_cast<std::size_t>(row) * raster.wordsPerRow;
        for (std::size_t byte = 0; byte < rowBytes; ++byte)
            *at++ = static_cast<char>(reversed[words[byte / 4] >> (8 * (byte % 4)) & 0xFF]);
    }
    std::string entries = "/Type/XObject/Subtype/Image/Width ";
    AppendInteger(entries, raster.columns);
    entries += "/Height ";
    AppendInteger(entries, raster.rows);
    entries += "/ImageMask true/BitsPerComponent 1/Decode[1 0]";
    const int number = NewObject(file.writer);
    WriteStream(file.writer, number, entries, file.cells);
    return number;
}

}  // namespace

void StartPdfFile(PdfFile& file, PdfWrite write, void* closure, const std::string& title, const std::string& creator)
{
    StartPdfWriter(file.writer, write, closure);
    file.catalog = NewObject(file.writer);
    file.pageTree = NewObject(file.writer);
    file.info = NewObject(file.writer);
    file.fonts.dictionary = NewObject(file.writer);
    file.title = title;
    file.creator = creator;
}

void FreePdfFile(PdfFile& file) { FreePdfWriter(file.writer); }

bool WritePdfPage(PdfFile& file, const Page& page, FontSet& fonts)
{
    const double height = page.height / UnitsPerPointY;
    std::string& out = file.content;
    out.clear();
    TextState text;
    bool begun = false;
    for (const TextRun& run : page.texts) {
        if (run.text.empty() || run.size <= 0 || run.advance <= 0) continue;
        if (!begun) out += "BT\n";
        begun = true;
        if (!AppendRun(file, run, height, fonts, text)) return false;
    }
    if (begun) out += "ET\n";
    AppendRules(out, page.rules, height, text.color);
    std::string masks;
    for (const DotRaster& raster : page.dots) {
        if (raster.columns <= 0 || raster.rows <= 0) continue;
        const int number = WriteMask(file, raster);
        const std::string name = "/I" + std::to_string(number);
        masks += name + ' ';
        AppendReference(masks, number);
        // Inks mix as a ribbon's: each multiplies what is under it.
        out += "q /Ink gs\n";
        AppendColour(out, raster.color);
        AppendNumber(out, static_cast<double>(raster.columns) * raster.cellWidth / UnitsPerPointX);
        out += " 0 0 ";
        AppendNumber(out, static_cast<double>(raster.rows) * raster.cellHeight / UnitsPerPointY);
        out += ' ';
        AppendNumber(out, raster.left / UnitsPerPointX);
        out += ' ';
        AppendNumber(out, height - (raster.top + static_cast<double>(raster.rows) * raster.cellHeight) / UnitsPerPointY);
        out += " cm " + name + " Do\nQ\n";
    }
    const int contents = NewObject(file.writer);
    WriteStream(file.writer, contents, "", out);

    std::string object = "<</Type/Page/Parent ";
    AppendReference(object, file.pageTree);
    object += "/MediaBox[0 0 ";
    AppendNumber(object, page.width / UnitsPerPointX);
    object += ' ';
    AppendNumber(object, height);
    object += "]/Resources<</Font ";
    AppendReference(object, file.fonts.dictionary);
    if (!masks.empty()) object += "/XObject<<" + masks + ">>/ExtGState<</Ink<</BM/Multiply>>>>";
    object += ">>/Contents ";
    AppendReference(object, contents);
    object += ">>";
    const int number = NewObject(file.writer);
    WriteObject(file.writer, number, object);
    file.pages.push_back(number);
    Flush(file.writer);
    return !file.writer.failed;
}

bool FinishPdfFile(PdfFile& file, std::string& error)
{
    PdfWriter& writer = file.writer;
    if (!WriteFonts(file.fonts, writer, error)) return false;
    std::string out = "<</Type/Pages/Count ";
    AppendInteger(out, static_cast<std::int64_t>(file.pages.size()));
    out += "/Kids[";
    BeginObject(writer, file.pageTree);
    Put(writer, out);
    for (std::size_t i = 0; i < file.pages.size(); ++i) {
        out.clear();
        if (i > 0) out += ' ';
        AppendReference(out, file.pages[i]);
        Put(writer, out);
    }
    Put(writer, "]>>");
    EndObject(writer);

    out = "<</Type/Catalog/Pages ";
    AppendReference(out, file.pageTree);
    out += ">>";
    WriteObject(writer, file.catalog, out);

    out = "<</Creator";
    AppendTextString(out, file.creator);
    out += "/Producer";
    AppendTextString(out, file.creator);
    if (!file.title.empty()) {
        out += "/Title";
        AppendTextString(out, file.title);
    }
    out += ">>";
    WriteObject(writer, file.info, out);
    return FinishPdfWriter(writer, file.catalog, file.info);
}
