// prnview's own PDF of text against cairo's PDF of the same sheets, made
// here by drawing them on cairo's PDF surface as the pictures are drawn:
// the same text, the same words in the same places, the same ink at
// 150 dpi, each font embedded as a subset, and a file that qpdf and
// Ghostscript accept.
#include <gtest/gtest.h>

#include <cairo-pdf.h>

#include "draw.h"
#include "fonts.h"
#include "piped_run.h"
#include "preview/model/printer.h"
#include "readback.h"
#include "render.h"
#include "target.h"
#include "work_dir.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

std::vector<Page> Sheets(const std::string& stream)
{
    std::vector<Page> pages;
    PrinterSinks sinks;
    sinks.page = [&](const Page& page) { pages.push_back(page); };
    sinks.warning = [](const PrinterWarning&) {};
    PrinterModel printer;
    PaperSetup paper;
    paper.family = DetectFamily(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
    StartPrinter(printer, paper, sinks);
    FeedPrinter(printer, reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
    EndPrinter(printer);
    return pages;
}

bool DrawWithCairo(const std::vector<Page>& pages, const fs::path& out)
{
    cairo_surface_t* surface = cairo_pdf_surface_create(out.c_str(), 612, 792);
    cairo_t* cr = cairo_create(surface);
    cairo_matrix_t points;
    cairo_matrix_init_identity(&points);
    FontSet fonts;
    StartFonts(fonts, "monospace", points);
    TextBuffers buffers;
    for (const Page& page : pages) {
        cairo_pdf_surface_set_size(surface, page.width / UnitsPerPointX, page.height / UnitsPerPointY);
        DrawPage(cr, page, fonts, buffers);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool drawn = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && fonts.error.empty();
    cairo_surface_destroy(surface);
    FreeFonts(fonts);
    return drawn;
}

bool Render(const std::vector<Page>& pages, const fs::path& out)
{
    OutputTarget target;
    target.output = out.string();
    RenderSetup setup;
    setup.title = "corpus";
    Renderer renderer;
    if (!StartRenderer(renderer, setup, TargetFor(target))) return false;
    for (const Page& page : pages)
        if (!RenderPage(renderer, page)) return false;
    return EndRenderer(renderer) && CommitTarget(target);
}

PipedRun RunTool(const std::string& tool, std::vector<std::string> args)
{
    RunOptions options = ProgramIn(tool);
    options.args = std::move(args);
    return RunPiped(options, "", milliseconds{120000});
}

std::string FontName(const std::string& font) { return font.substr(font.find('+') + 1); }

bool Inked(const Picture& picture, int x, int y)
{
    const Rgb pixel = picture.At(x, y);
    return pixel.red < 160 || pixel.green < 160 || pixel.blue < 160;
}

// The share of the pixels inked in either picture that both ink.
double InkOverlap(const Picture& a, const Picture& b)
{
    long both = 0, either = 0;
    for (int y = 0; y < std::min(a.height, b.height); ++y) {
        for (int x = 0; x < std::min(a.width, b.width); ++x) {
            const bool inA = Inked(a, x, y), inB = Inked(b, x, y);
            both += inA && inB;
            either += inA || inB;
        }
    }
    return either == 0 ? 1.0 : static_cast<double>(both) / static_cast<double>(either);
}

const std::string esc = "\x1b";

// A text corpus: every style, pitch and size, letter quality, colours,
// gaps, code page 437's frames, dots among the text, and several sheets.
std::string Corpus()
{
    std::string stream = esc + "@";
    const std::pair<std::string, std::string> styles[] = {
        {"", ""},
        {esc + "E", esc + "F"},                  // bold
        {esc + "4", esc + "5"},                  // italic
        {esc + "E" + esc + "4", esc + "F" + esc + "5"},
        {esc + "-\x01", esc + "-\x00"s},         // underline
        {"\x0e", "\x14"},                        // double width for the line
        {esc + "w\x01", esc + "w\x00"s},         // double height
        {esc + "S\x00"s, esc + "T"},             // superscript
        {esc + "S\x01", esc + "T"},              // subscript
        {"\x0f", "\x12"},                        // condensed
        {esc + "M", esc + "P"},                  // elite
        {esc + "x\x01" + esc + "k\x00"s, esc + "x\x00"s},  // letter quality in Roman
        {esc + "r\x01", esc + "r\x00"s},         // magenta
        {esc + "r\x02", esc + "r\x00"s},         // cyan
        {esc + " \x03", esc + " \x00"s},         // a gap after each character
    };
    for (int sheet = 0; sheet < 2; ++sheet) {
        for (const auto& [on, off] : styles) {
            stream += "Plain words " + on + "Styled words, 0123456789 (x)" + off + " and plain again\r\n";
            stream += "\xc9\xcd\xcd\xcb\xcd\xbb \xb0\xb1\xb2 \xe1\xe9 " + on + "more" + off + "\r\n";
        }
        stream += esc + "K\x10\x00"s + std::string(16, '\x7e') + "\r\n";
        for (int line = 0; line < 30; ++line) stream += "Line " + std::to_string(line) + " of a listing\r\n";
        stream += "\x0c";
    }
    return stream;
}

// The listing glimprint prints of the example key file, caught in a file.
std::string Listing(const WorkDir& dir)
{
    CopyExample(dir, "GLIM.KEY");
    RunOptions options = ProgramIn(GLIMPRINT_PATH, dir.path.string());
    options.env = {"LPT1=" + (dir.path / "listing.prn").string()};
    const PipedRun run = RunPiped(options, "");
    EXPECT_TRUE(ExitedWith(run.status, 0)) << DescribeExit(run.status) << run.err;
    return ReadFile(dir.path / "listing.prn");
}

class TextPdf : public testing::TestWithParam<const char*> {
protected:
    WorkDir dir;
};

TEST_P(TextPdf, IsTheSameDocumentAsCairosDrawing)
{
    const std::string stream = std::string(GetParam()) == "corpus" ? Corpus() : Listing(dir);
    const std::vector<Page> pages = Sheets(stream);
    ASSERT_FALSE(pages.empty());
    const fs::path ours = dir.path / "ours.pdf", cairos = dir.path / "cairo.pdf";
    ASSERT_TRUE(Render(pages, ours));
    ASSERT_TRUE(DrawWithCairo(pages, cairos));

    // The words, their fonts and every character's box.
    const PdfDocument mine = ReadPdf(ours), theirs = ReadPdf(cairos);
    ASSERT_EQ(theirs.pages.size(), mine.pages.size());
    for (std::size_t p = 0; p < mine.pages.size(); ++p) {
        const std::vector<Word>& words = mine.pages[p].words;
        const std::vector<Word>& expected = theirs.pages[p].words;
        ASSERT_EQ(expected.size(), words.size()) << "page " << p;
        for (std::size_t w = 0; w < words.size(); ++w) {
            ASSERT_EQ(expected[w].text, words[w].text) << "page " << p << " word " << w;
            EXPECT_EQ(FontName(expected[w].font), FontName(words[w].font)) << testing::PrintToString(words[w].text);
            for (std::size_t c = 0; c < words[w].chars.size(); ++c) {
                const CharBox &box = words[w].chars[c], &want = expected[w].chars[c];
                EXPECT_NEAR(want.left, box.left, 0.5) << testing::PrintToString(words[w].text) << " " << c;
                EXPECT_NEAR(want.right, box.right, 0.5) << testing::PrintToString(words[w].text) << " " << c;
                EXPECT_NEAR(want.top, box.top, 0.5) << testing::PrintToString(words[w].text) << " " << c;
                EXPECT_NEAR(want.bottom, box.bottom, 0.5) << testing::PrintToString(words[w].text) << " " << c;
            }
        }
    }
    // Every face the sheets use, bold and oblique and serif among them (cairo
    // may split one face into two subsets).
    std::set<std::string> faces, expectedFaces;
    for (const PdfFont& font : theirs.fonts) expectedFaces.insert(FontName(font.name));
    for (const PdfFont& font : mine.fonts) {
        faces.insert(FontName(font.name));
        EXPECT_TRUE(font.embedded) << font.name;
        EXPECT_TRUE(font.subset) << font.name;
    }
    EXPECT_EQ(expectedFaces, faces);

    // The text as a reader lays it out.
    const PipedRun layout = RunTool(PDFTOTEXT_PATH, {"-layout", ours.string(), "-"});
    const PipedRun expectedLayout = RunTool(PDFTOTEXT_PATH, {"-layout", cairos.string(), "-"});
    ASSERT_TRUE(ExitedWith(layout.status, 0)) << layout.err;
    EXPECT_EQ(expectedLayout.out, layout.out);
    EXPECT_EQ("", layout.err);

    // The ink: the same glyphs, rules and dots.
    for (int p = 0; p < static_cast<int>(mine.pages.size()); ++p) {
        const Picture picture = RasterisePdf(ours, p, 150, 150), expectedPicture = RasterisePdf(cairos, p, 150, 150);
        ASSERT_EQ(expectedPicture.width, picture.width);
        ASSERT_EQ(expectedPicture.height, picture.height);
        EXPECT_GE(InkOverlap(picture, expectedPicture), 0.98) << "page " << p;
    }

    // A well-formed file for other readers.
#ifdef QPDF_PATH
    const PipedRun check = RunTool(QPDF_PATH, {"--check", ours.string()});
    EXPECT_TRUE(ExitedWith(check.status, 0)) << check.out << check.err;
#endif
#ifdef GS_PATH
    const PipedRun gs = RunTool(GS_PATH, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", ours.string()});
    EXPECT_TRUE(ExitedWith(gs.status, 0)) << gs.out << gs.err;
    EXPECT_EQ("", gs.out + gs.err);
#endif
}

INSTANTIATE_TEST_SUITE_P(Prnview, TextPdf, testing::Values("corpus", "listing"));

}  // namespace
