// The renderer on hand-built sheets, read back as a user's tools read the
// documents: the PDF's words and their places, its fonts, PNG pixels, SVG.
#include <gtest/gtest.h>

#include "readback.h"
#include "testunits.h"
#include "render.h"
#include "target.h"
#include "work_dir.h"

#include <cmath>

namespace fs = std::filesystem;

namespace {

constexpr std::int32_t pica = 72, condensed = 42, line = 180;  // 1/720 in, 1/1080 in

Page Sheet(int number = 1)
{
    Page page;
    page.number = number;
    page.width = 6120;    // letter
    page.height = 11880;
    return page;
}

TextRun Text(std::int32_t x, std::int32_t baseline, std::u32string text, std::int32_t advance = pica)
{
    TextRun run;
    run.x = x;
    run.baseline = baseline;
    run.advance = advance;
    run.size = 180;
    run.text = std::move(text);
    return run;
}

// The family with all four faces that the package list brings.
constexpr const char* fullFamily = "DejaVu Sans Mono";

// Renders the pages into dir as name; false when the renderer failed.
// familyFound, when given, is set to the family fontconfig gave.
bool Render(const std::vector<Page>& pages, OutputFormat format, const fs::path& out, const char* family = fullFamily,
            std::string* familyFound = nullptr)
{
    OutputTarget target;
    target.output = out.string();
    RenderSetup setup;
    setup.format = format;
    setup.fontFamily = family;
    Renderer renderer;
    if (!StartRenderer(renderer, setup, TargetFor(target))) return false;
    if (familyFound) *familyFound = renderer.familyFound;
    for (const Page& page : pages)
        if (!RenderPage(renderer, PageInModelUnits(page))) return false;
    return EndRenderer(renderer) && CommitTarget(target);
}

class RenderTest : public testing::Test {
protected:
    WorkDir dir;
};

TEST_F(RenderTest, EachCharacterIsRealTextAtItsOwnCell)
{
    struct Case {
        std::u32string text;
        std::int32_t advance, gap;
    };
    const Case cases[] = {
        {U"Pica", pica, 0},
        {U"Condensed", condensed, 0},
        {U"Wide", 2 * pica, 0},
        {U"Spaced", pica, 6},
        {U"\u250C\u2500\u2510\u00E9\u00E4\u00C7", pica, 0},  // box drawing and accents of code page 437
    };
    Page page = Sheet();
    std::int32_t baseline = 400;
    for (const Case& c : cases) {
        TextRun run = Text(180 + 7, baseline, c.text, c.advance);
        run.gap = c.gap;
        page.texts.push_back(run);
        baseline += line;
    }
    ASSERT_TRUE(Render({page}, OutputFormat::Pdf, dir.path / "out.pdf"));
    const PdfDocument pdf = ReadPdf(dir.path / "out.pdf");
    ASSERT_EQ(pdf.pages.size(), 1u);
    baseline = 400;
    for (const Case& c : cases) {
        const Word* word = FindWord(pdf.pages[0], c.text);
        ASSERT_NE(word, nullptr) << "missing; the page reads: " << testing::PrintToString(PageText(pdf.pages[0]));
        for (std::size_t i = 0; i < c.text.size(); ++i) {
            const double left = (187 + static_cast<double>(i) * (c.advance + c.gap)) / 10.0;
            EXPECT_NEAR(word->chars[i].left, left, 0.5) << i;
            // poppler's box of a character reaches to the next one.
            const double width = (i + 1 < c.text.size() ? c.advance + c.gap : c.advance) / 10.0;
            EXPECT_NEAR(word->chars[i].right - word->chars[i].left, width, 0.5) << i;
        }
        // The glyphs' box stands on the baseline, an em above it at most.
        EXPECT_NEAR(word->chars[0].bottom, baseline / 15.0, 4.0);
        EXPECT_LT(word->chars[0].top, baseline / 15.0 - 6.0);
        baseline += line;
    }
}

TEST_F(RenderTest, DoubleHeightAndScriptsChangeTheGlyphsHeight)
{
    Page page = Sheet();
    page.texts.push_back(Text(180, 600, U"Normal"));
    page.texts.push_back(Text(180, 1200, U"Tall"));
    page.texts.back().size = 360;
    page.texts.push_back(Text(180, 1600, U"Small"));
    page.texts.back().size = 120;
    ASSERT_TRUE(Render({page}, OutputFormat::Pdf, dir.path / "out.pdf"));
    const PdfDocument pdf = ReadPdf(dir.path / "out.pdf");
    ASSERT_EQ(pdf.pages.size(), 1u);
    auto height = [&](std::u32string_view text) {
        const Word* word = FindWord(pdf.pages[0], text);
        return word ? word->chars[0].bottom - word->chars[0].top : 0.0;
    };
    const double normal = height(U"Normal");
    ASSERT_GT(normal, 0);
    EXPECT_NEAR(height(U"Tall") / normal, 2.0, 0.1);
    EXPECT_NEAR(height(U"Small") / normal, 2.0 / 3.0, 0.1);
}

TEST_F(RenderTest, TheFamilysOwnFacesAreEmbeddedAsSubsets)
{
    Page page = Sheet();
    page.texts.push_back(Text(180, 400, U"Plain"));
    page.texts.push_back(Text(180, 580, U"Strong"));
    page.texts.back().bold = true;
    page.texts.push_back(Text(180, 760, U"Slanted"));
    page.texts.back().italic = true;
    ASSERT_TRUE(Render({page}, OutputFormat::Pdf, dir.path / "out.pdf"));
    const PdfDocument pdf = ReadPdf(dir.path / "out.pdf");
    ASSERT_EQ(pdf.fonts.size(), 3u);
    for (const PdfFont& font : pdf.fonts) {
        EXPECT_TRUE(font.embedded) << font.name;
        EXPECT_TRUE(font.subset) << font.name;
    }
    ASSERT_EQ(pdf.pages.size(), 1u);
    const Word* plain = FindWord(pdf.pages[0], U"Plain");
    const Word* strong = FindWord(pdf.pages[0], U"Strong");
    const Word* slanted = FindWord(pdf.pages[0], U"Slanted");
    ASSERT_TRUE(plain && strong && slanted);
    EXPECT_EQ(plain->font.find("Bold"), std::string::npos) << plain->font;
    EXPECT_NE(strong->font.find("Bold"), std::string::npos) << strong->font;
    EXPECT_TRUE(slanted->font.find("Oblique") != std::string::npos || slanted->font.find("Italic") != std::string::npos)
        << slanted->font;
}

TEST_F(RenderTest, APdfHasOnePageASheetAtTheSheetsSize)
{
    std::vector<Page> pages;
    for (int n = 1; n <= 3; ++n) {
        Page page = Sheet(n);
        page.width = 5953;    // A4
        page.height = 12628;
        page.texts.push_back(Text(180, 400, U"Sheet" + std::u32string(1, U'0' + static_cast<char32_t>(n))));
        pages.push_back(page);
    }
    ASSERT_TRUE(Render(pages, OutputFormat::Pdf, dir.path / "out.pdf"));
    const PdfDocument pdf = ReadPdf(dir.path / "out.pdf");
    ASSERT_EQ(pdf.pages.size(), 3u);
    for (int n = 0; n < 3; ++n) {
        EXPECT_NEAR(pdf.pages[n].width, 595.3, 0.1);
        EXPECT_NEAR(pdf.pages[n].height, 841.9, 0.1);
        EXPECT_EQ(PageText(pdf.pages[n]), U"Sheet" + std::u32string(1, U'1' + static_cast<char32_t>(n)));
    }
}

// At 144 dpi a point is two pixels: x units / 5 and y units / 7.5.
TEST_F(RenderTest, RulesAndDotsAreCrispInkedRectanglesInAPicture)
{
    Page page = Sheet();
    Box rule{500, 750, 600, 15, InkColor::Black};  // 120 x 2 px at (100, 100)
    page.rules.push_back(rule);
    // 10 x 10 px at (200, 200): two cells of 25 x 75 units.
    DotRaster red = BlankRaster(InkColor::Red, 1000, 1500, 25, 75, 2, 1);
    SetCell(red, 0, 0);
    SetCell(red, 1, 0);
    page.dots.push_back(red);
    // Less than a pixel: one pixel.
    DotRaster green = BlankRaster(InkColor::Green, 2000, 3000, 3, 4, 1, 1);
    SetCell(green, 0, 0);
    page.dots.push_back(green);
    ASSERT_TRUE(Render({page}, OutputFormat::Png, dir.path / "page.png"));
    ASSERT_TRUE(fs::exists(dir.path / "page-1.png"));
    EXPECT_FALSE(fs::exists(dir.path / "page.png"));
    const Picture picture = ReadPng(dir.path / "page-1.png");
    ASSERT_EQ(picture.width, 1224);
    ASSERT_EQ(picture.height, 1584);
    const Rgb white{255, 255, 255};
    struct Probe {
        int x0, y0, x1, y1;  // the box's pixels, end exclusive
    };
    const std::pair<Probe, Rgb> probes[] = {
        {{100, 100, 220, 102}, {0, 0, 0}},
        {{200, 200, 210, 210}, {204, 25, 25}},
        {{400, 400, 401, 401}, {25, 140, 51}},
    };
    for (const auto& [probe, ink] : probes) {
        for (int y = probe.y0 - 1; y <= probe.y1; ++y) {
            for (int x = probe.x0 - 1; x <= probe.x1; ++x) {
                const bool inside = x >= probe.x0 && x < probe.x1 && y >= probe.y0 && y < probe.y1;
                EXPECT_EQ(picture.At(x, y), inside ? ink : white) << x << "," << y;
            }
        }
    }
}

// A checkerboard of 240 x 216 dpi cells (3 x 5 units) with a solid block:
// one stencil mask in the PDF, each cell where the model put it, and the
// same cells in a picture.
DotRaster Checkerboard(InkColor color)
{
    DotRaster raster = BlankRaster(color, 180 + 3 * 7, 270 + 5 * 4, 3, 5, 64, 40);
    for (int row = 0; row < 40; ++row)
        for (int column = 0; column < 64; ++column)
            if ((row + column) % 2 == 0 || (row >= 20 && column >= 32)) SetCell(raster, column, row);
    return raster;
}

TEST_F(RenderTest, EachInksDotsAreOneStencilMaskOnTheirExactCells)
{
    Page page = Sheet();
    page.dots.push_back(Checkerboard(InkColor::Black));
    ASSERT_TRUE(Render({page}, OutputFormat::Pdf, dir.path / "out.pdf"));
    const std::string bytes = ReadFile(dir.path / "out.pdf");
    std::size_t masks = 0;
    for (std::size_t at = bytes.find("/ImageMask true"); at != std::string::npos; at = bytes.find("/ImageMask true", at + 1))
        ++masks;
    EXPECT_EQ(masks, 1u);
    // Drawn at twice the raster's resolution: poppler inks one pixel more
    // past an image's right and bottom edges, so each cell is read at the
    // bottom right of its four pixels.
    const Picture picture = RasterisePdf(dir.path / "out.pdf", 0, 480, 432);
    ASSERT_EQ(picture.width, 4080);
    ASSERT_EQ(picture.height, 4752);
    const DotRaster& raster = page.dots[0];
    // The raster's cell (0, 0) is pixels (134, 116) to (135, 117); one cell
    // round it is blank.
    int wrong = 0;
    for (int row = -1; row <= raster.rows; ++row) {
        for (int column = -1; column <= raster.columns; ++column) {
            const bool inside = row >= 0 && row < raster.rows && column >= 0 && column < raster.columns;
            const bool set = inside && CellSet(raster, column, row);
            const Rgb pixel = picture.At(134 + 2 * column + 1, 116 + 2 * row + 1);
            wrong += pixel != (set ? Rgb{0, 0, 0} : Rgb{255, 255, 255});
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(RenderTest, APictureIsGreyUnlessItsSheetHasColour)
{
    Page black = Sheet(1);
    black.texts.push_back(Text(180, 400, U"Grey"));
    black.dots.push_back(Checkerboard(InkColor::Black));
    Page coloured = black;
    coloured.number = 2;
    coloured.dots.push_back(Checkerboard(InkColor::Magenta));
    coloured.dots.back().top += 5 * 40;
    ASSERT_TRUE(Render({black, coloured}, OutputFormat::Png, dir.path / "page.png"));
    EXPECT_EQ(PngColourType(dir.path / "page-1.png"), 0);
    EXPECT_EQ(PngColourType(dir.path / "page-2.png"), 2);
    // At 144 dpi the checkerboard's 3-unit columns round to alternating
    // pixels; the solid block's corner is ink, its outside paper.
    const Picture grey = ReadPng(dir.path / "page-1.png");
    const Picture colour = ReadPng(dir.path / "page-2.png");
    const int blockX = (201 + 3 * 32) / 5, blockY = static_cast<int>((290 + 5 * 20) / 7.5);
    EXPECT_EQ(grey.At(blockX + 1, blockY + 1), (Rgb{0, 0, 0}));
    EXPECT_EQ(grey.At(blockX + 1, blockY + 30), (Rgb{255, 255, 255}));
    EXPECT_EQ(colour.At(blockX + 1, blockY + 1), (Rgb{0, 0, 0}));
    EXPECT_EQ(colour.At(blockX + 1, blockY + 28), (Rgb{204, 0, 140}));
}

TEST_F(RenderTest, TextInAPictureIsInkInItsColour)
{
    Page page = Sheet();
    TextRun run = Text(180, 400, U"MMMM");
    run.color = InkColor::Cyan;
    run.bold = true;
    page.texts.push_back(run);
    ASSERT_TRUE(Render({page}, OutputFormat::Png, dir.path / "page.png"));
    const Picture picture = ReadPng(dir.path / "page-1.png");
    ASSERT_GT(picture.width, 0);
    // The cells: x 36..94 px, the capitals' height above the baseline at y 53 px.
    int inked = 0, other = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgb pixel = picture.At(x, y);
            if (pixel == Rgb{255, 255, 255}) continue;
            const bool inCells = x >= 36 && x < 94 && y >= 35 && y <= 54;
            (inCells ? inked : other)++;
            if (pixel == Rgb{0, 140, 191}) continue;
            EXPECT_LT(pixel.red, pixel.blue) << x << "," << y;
        }
    }
    EXPECT_GT(inked, 100);
    EXPECT_EQ(other, 0);
}

// At 144 dpi the 12 pt glyphs stand 24 px tall: the top and the foot of a
// capital I, upright and italic. A family without an italic face leans by
// the slant fontconfig makes up for it.
TEST_F(RenderTest, ItalicLeansRightWithTheFamilysFaceOrWithoutOne)
{
    int tried = 0;
    for (const char* family : {fullFamily, "Noto Sans Mono", "Liberation Mono"}) {
        Page page = Sheet();
        page.texts.push_back(Text(180, 600, U"I"));   // baseline at 80 px
        page.texts.push_back(Text(180, 1200, U"I"));  // at 160 px
        page.texts.back().italic = true;
        std::string found;
        ASSERT_TRUE(Render({page}, OutputFormat::Png, dir.path / "page.png", family, &found)) << family;
        if (found != family) continue;  // not installed here
        ++tried;
        const Picture picture = ReadPng(dir.path / "page-1.png");
        ASSERT_GT(picture.width, 0);
        const double uprightLean = InkColumn(picture, 60, 67) - InkColumn(picture, 74, 81);
        const double italicLean = InkColumn(picture, 140, 147) - InkColumn(picture, 154, 161);
        EXPECT_NEAR(uprightLean, 0, 0.5) << family;
        EXPECT_GT(italicLean, 1.5) << family;
    }
    EXPECT_GT(tried, 0);
}

TEST_F(RenderTest, SvgIsOneWellFormedFileASheetWithItsShapes)
{
    std::vector<Page> pages = {Sheet(1), Sheet(2)};
    pages[0].texts.push_back(Text(180, 400, U"Hello"));
    pages[1].rules.push_back({180, 420, 360, 15, InkColor::Black});
    pages[1].dots.push_back(Checkerboard(InkColor::Black));
    ASSERT_TRUE(Render(pages, OutputFormat::Svg, dir.path / "sheet.svg"));
    for (int n = 1; n <= 2; ++n) {
        const SvgDocument svg = ReadSvg(dir.path / ("sheet-" + std::to_string(n) + ".svg"));
        ASSERT_TRUE(svg.wellFormed) << n;
        EXPECT_EQ(svg.width, "612pt");
        EXPECT_EQ(svg.height, "792pt");
        const auto count = [&](const char* name) { return svg.elements.count(name) ? svg.elements.at(name) : 0; };
        EXPECT_GE(count("path") + count("rect"), n == 1 ? 1 : 2) << "paper and " << (n == 1 ? "glyphs" : "the rule");
        EXPECT_EQ(count("image"), n == 1 ? 0 : 1) << "the dots, one image";
    }
    EXPECT_FALSE(fs::exists(dir.path / "sheet-3.svg"));
}

}  // namespace
