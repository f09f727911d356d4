// The renderer on hand-built sheets, read back as a user's tools read the
// documents: the PDF's words and their places, its fonts, PNG pixels, SVG.
#include <gtest/gtest.h>

#include "readback.h"
#include "testunits.h"
#include "inkmix.h"
#include "render.h"
#include "target.h"
#include "work_dir.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>
#include <string_view>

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
// familyFound, when given, is set to the family fontconfig gave for the
// pages' text.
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
    for (const Page& page : pages)
        if (!RenderPage(renderer, PageInModelUnits(page))) return false;
    if (familyFound) *familyFound = renderer.familyFound;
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
    ASSERT_EQ(1u, pdf.pages.size());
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
    ASSERT_EQ(1u, pdf.pages.size());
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
    ASSERT_EQ(3u, pdf.fonts.size());
    for (const PdfFont& font : pdf.fonts) {
        EXPECT_TRUE(font.embedded) << font.name;
        EXPECT_TRUE(font.subset) << font.name;
    }
    ASSERT_EQ(1u, pdf.pages.size());
    const Word* plain = FindWord(pdf.pages[0], U"Plain");
    const Word* strong = FindWord(pdf.pages[0], U"Strong");
    const Word* slanted = FindWord(pdf.pages[0], U"Slanted");
    ASSERT_TRUE(plain && strong && slanted);
    EXPECT_EQ(std::string::npos, plain->font.find("Bold")) << plain->font;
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
    ASSERT_EQ(3u, pdf.pages.size());
    for (int n = 0; n < 3; ++n) {
        EXPECT_NEAR(pdf.pages[n].width, 595.3, 0.1);
        EXPECT_NEAR(pdf.pages[n].height, 841.9, 0.1);
        EXPECT_EQ(PageText(pdf.pages[n]), U"Sheet" + std::u32string(1, U'1' + static_cast<char32_t>(n)));
    }
}

Rgb RgbOf(InkRgb ink) { return {ink.red, ink.green, ink.blue}; }

// What ink lets through of white paper over a share of a pixel.
Rgb Partly(InkRgb ink, double share)
{
    const auto channel = [&](int c) { return static_cast<int>(std::lround(255 - share * (255 - c))); };
    return {channel(ink.red), channel(ink.green), channel(ink.blue)};
}

bool Near(const Rgb& a, const Rgb& b, int by)
{
    return std::abs(a.red - b.red) <= by && std::abs(a.green - b.green) <= by && std::abs(a.blue - b.blue) <= by;
}

// At 144 dpi a point is two pixels: x units / 5 and y units / 7.5. A pixel
// is the share of it that ink covers, in the ink's colour.
TEST_F(RenderTest, RulesAndDotsInkTheShareOfEachPixelTheyCover)
{
    Page page = Sheet();
    Box rule{500, 750, 600, 15, InkColor::Black};  // 120 x 2 px at (100, 100)
    page.rules.push_back(rule);
    // 10 x 10 px at (200, 200): two cells of 25 x 75 units.
    DotRaster red = BlankRaster(InkColor::Red, 1000, 1500, 25, 75, 2, 1);
    SetCell(red, 0, 0);
    SetCell(red, 1, 0);
    page.dots.push_back(red);
    // Less than a pixel: 12 of its 37.5 square units, never the whole pixel.
    DotRaster green = BlankRaster(InkColor::Green, 2000, 3000, 3, 4, 1, 1);
    SetCell(green, 0, 0);
    page.dots.push_back(green);
    ASSERT_TRUE(Render({page}, OutputFormat::Png, dir.path / "page.png"));
    ASSERT_TRUE(fs::exists(dir.path / "page-1.png"));
    EXPECT_FALSE(fs::exists(dir.path / "page.png"));
    const Picture picture = ReadPng(dir.path / "page-1.png");
    ASSERT_EQ(1224, picture.width);
    ASSERT_EQ(1584, picture.height);
    const Rgb white{255, 255, 255};
    struct Probe {
        int x0, y0, x1, y1;  // the box's pixels, end exclusive
    };
    const std::pair<Probe, Rgb> probes[] = {
        {{100, 100, 220, 102}, {0, 0, 0}},
        {{200, 200, 210, 210}, RgbOf(ColourOf(InkColor::Red))},
        {{400, 400, 401, 401}, Partly(ColourOf(InkColor::Green), 12 / 37.5)},
    };
    for (const auto& [probe, ink] : probes) {
        for (int y = probe.y0 - 1; y <= probe.y1; ++y) {
            for (int x = probe.x0 - 1; x <= probe.x1; ++x) {
                const bool inside = x >= probe.x0 && x < probe.x1 && y >= probe.y0 && y < probe.y1;
                const Rgb expected = inside ? ink : white;
                EXPECT_TRUE(Near(expected, picture.At(x, y), 1)) << x << "," << y << ": " << picture.At(x, y).red << ","
                                                                 << picture.At(x, y).green << "," << picture.At(x, y).blue;
            }
        }
    }
}

// Dots whose cells reach past the sheet's edges, narrower and wider than
// a pixel, are cut there: the picture's edge pixels are ink.
TEST_F(RenderTest, DotsPastTheSheetsEdgesAreCutThere)
{
    Page page = Sheet();
    DotRaster narrow = BlankRaster(InkColor::Black, -7, -10, 3, 15, 2100, 2);
    DotRaster wide = BlankRaster(InkColor::Black, -70, 11880 - 20, 50, 45, 130, 1);
    for (int c = 0; c < 2100; ++c) SetCell(narrow, c, 0), SetCell(narrow, c, 1);
    for (int c = 0; c < 130; ++c) SetCell(wide, c, 0);
    page.dots = {narrow, wide};
    for (int dpi : {72, 300}) {
        OutputTarget target;
        target.output = (dir.path / "edge.png").string();
        RenderSetup setup;
        setup.format = OutputFormat::Png;
        setup.fontFamily = fullFamily;
        setup.dpi = dpi;
        Renderer renderer;
        ASSERT_TRUE(StartRenderer(renderer, setup, TargetFor(target)));
        ASSERT_TRUE(RenderPage(renderer, PageInModelUnits(page)));
        ASSERT_TRUE(EndRenderer(renderer) && CommitTarget(target));
        const Picture picture = ReadPng(dir.path / "edge-1.png");
        ASSERT_EQ(picture.width, 17 * dpi / 2);
        for (int x : {0, picture.width / 2, picture.width - 1}) {
            EXPECT_EQ((Rgb{0, 0, 0}), picture.At(x, 0)) << dpi << " dpi, " << x;
            EXPECT_EQ((Rgb{0, 0, 0}), picture.At(x, picture.height - 1)) << dpi << " dpi, " << x;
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
    EXPECT_EQ(1u, masks);
    // Drawn at twice the raster's resolution: poppler inks one pixel more
    // past an image's right and bottom edges, so each cell is read at the
    // bottom right of its four pixels.
    const Picture picture = RasterisePdf(dir.path / "out.pdf", 0, 480, 432);
    ASSERT_EQ(4080, picture.width);
    ASSERT_EQ(4752, picture.height);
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
    EXPECT_EQ(0, wrong);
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
    EXPECT_EQ(0, PngColourType(dir.path / "page-1.png"));
    EXPECT_EQ(2, PngColourType(dir.path / "page-2.png"));
    // The solid block's corner is ink, its outside paper.
    const Picture grey = ReadPng(dir.path / "page-1.png");
    const Picture colour = ReadPng(dir.path / "page-2.png");
    const int blockX = (201 + 3 * 32) / 5, blockY = static_cast<int>((290 + 5 * 20) / 7.5);
    EXPECT_EQ((Rgb{0, 0, 0}), grey.At(blockX + 1, blockY + 1));
    EXPECT_EQ((Rgb{255, 255, 255}), grey.At(blockX + 1, blockY + 30));
    EXPECT_EQ((Rgb{0, 0, 0}), colour.At(blockX + 1, blockY + 1));
    EXPECT_EQ(colour.At(blockX + 1, blockY + 28), RgbOf(ColourOf(InkColor::Magenta)));
}

// The colours an SVG's masks are filled with, as cairo writes them
// (percentages of 255), and the bit depth of each mask's PNG.
struct SvgMasks {
    std::vector<Rgb> fills;
    std::vector<int> bitDepths;
    std::set<std::string> images;  // each mask's PNG, as base64
};

int Base64Value(char c)
{
    const std::string_view digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    return static_cast<int>(digits.find(c));
}

SvgMasks MasksOf(const std::string& svg)
{
    SvgMasks masks;
    for (std::size_t at = svg.find("mask=\"url"); at != std::string::npos; at = svg.find("mask=\"url", at + 1)) {
        const std::size_t fill = svg.rfind("fill:rgb(", at);
        double r = 0, g = 0, b = 0;
        if (fill == std::string::npos || std::sscanf(svg.c_str() + fill, "fill:rgb(%lf%%,%lf%%,%lf%%)", &r, &g, &b) != 3)
            continue;
        const auto channel = [](double percent) { return static_cast<int>(std::lround(percent * 2.55)); };
        masks.fills.push_back({channel(r), channel(g), channel(b)});
    }
    // IHDR's bit depth is the PNG's 25th byte: the 33rd to 36th digits.
    for (std::size_t at = svg.find("base64,"); at != std::string::npos; at = svg.find("base64,", at + 1)) {
        const std::string digits = svg.substr(at + 7 + 32, 4);
        const int bits = Base64Value(digits[0]) << 18 | Base64Value(digits[1]) << 12 | Base64Value(digits[2]) << 6;
        masks.bitDepths.push_back(bits >> 16 & 0xFF);
        masks.images.insert(svg.substr(at + 7, svg.find('"', at) - at - 7));
    }
    return masks;
}

// Blocks of magenta, cyan and yellow dots printed over each other, at
// 144 dpi a cell a pixel across and two down: where they overlap, their
// colours multiply, in the PDF (drawn by poppler) and in a picture alike;
// an SVG fills each set of inks that share cells in their mixed colour.
TEST_F(RenderTest, OverprintedInksMultiply)
{
    Page page = Sheet();
    const auto block = [&](InkColor ink, int x, int y, int columns) {
        DotRaster raster = BlankRaster(ink, 5 * x, 15 * y / 2, 5, 15, columns, 20);
        for (int row = 0; row < 20; ++row)
            for (int column = 0; column < columns; ++column) SetCell(raster, column, row);
        page.dots.push_back(raster);
    };
    block(InkColor::Magenta, 200, 200, 40);
    block(InkColor::Cyan, 220, 200, 40);
    block(InkColor::Yellow, 200, 220, 30);
    const InkRgb magenta = ColourOf(InkColor::Magenta), cyan = ColourOf(InkColor::Cyan);
    const InkRgb yellow = ColourOf(InkColor::Yellow);
    const std::pair<std::pair<int, int>, InkRgb> probes[] = {
        {{210, 210}, magenta},
        {{230, 210}, Mix(magenta, cyan)},
        {{250, 210}, cyan},
        {{210, 230}, Mix(magenta, yellow)},
        {{225, 230}, Mix(Mix(magenta, cyan), yellow)},
        {{235, 230}, Mix(magenta, cyan)},
        {{210, 250}, yellow},
        {{270, 230}, {255, 255, 255}},
    };
    EXPECT_EQ(Mix(magenta, yellow), ColourOf(InkColor::Red));
    ASSERT_TRUE(Render({page}, OutputFormat::Png, dir.path / "page.png"));
    ASSERT_TRUE(Render({page}, OutputFormat::Pdf, dir.path / "page.pdf"));
    const Picture picture = ReadPng(dir.path / "page-1.png");
    const Picture pdf = RasterisePdf(dir.path / "page.pdf", 0, 144, 144);
    ASSERT_EQ(1224, picture.width);
    ASSERT_EQ(1224, pdf.width);
    for (const auto& [at, ink] : probes) {
        const auto [x, y] = at;
        for (const Picture* drawn : {&picture, &pdf}) {
            const Rgb got = drawn->At(x, y);
            EXPECT_TRUE(Near(RgbOf(ink), got, 2)) << (drawn == &pdf ? "PDF" : "PNG") << " at " << x << "," << y << ": "
                                                  << got.red << "," << got.green << "," << got.blue;
        }
    }
    ASSERT_TRUE(Render({page}, OutputFormat::Svg, dir.path / "page.svg"));
    const SvgMasks svg = MasksOf(ReadFile(dir.path / "page-1.svg"));
    const InkRgb regions[] = {magenta, cyan, yellow, Mix(magenta, cyan), Mix(magenta, yellow), Mix(Mix(magenta, cyan), yellow)};
    ASSERT_EQ(svg.fills.size(), std::size(regions));
    for (const InkRgb& region : regions) {
        EXPECT_TRUE(std::any_of(svg.fills.begin(), svg.fills.end(), [&](const Rgb& fill) { return Near(RgbOf(region), fill, 1); }))
            << int(region.red) << "," << int(region.green) << "," << int(region.blue);
    }
    EXPECT_EQ(std::vector<int>(std::size(regions), 1), svg.bitDepths) << "one bit per cell";
    // The page is written when it ends, and each mask still holds its own
    // cells then: the six sets have five shapes (two are blocks of one size).
    EXPECT_EQ(5u, svg.images.size());
}

// Magenta and cyan in alternate cells a unit wide, never over each other:
// at 144 dpi a pixel holds two or three of each, and the picture shows the
// average of their colours, as the PDF does drawn at the cells' own grid.
TEST_F(RenderTest, InksSideBySideAverageInAPicture)
{
    Page page = Sheet();
    page.width = 720, page.height = 1080;  // 1 in square
    DotRaster magenta = BlankRaster(InkColor::Magenta, 100, 150, 1, 15, 200, 20);
    DotRaster cyan = magenta;
    cyan.color = InkColor::Cyan;
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 200; ++column) SetCell(column % 2 ? cyan : magenta, column, row);
    page.dots = {magenta, cyan};
    ASSERT_TRUE(Render({page}, OutputFormat::Png, dir.path / "page.png"));
    ASSERT_TRUE(Render({page}, OutputFormat::Pdf, dir.path / "page.pdf"));
    const InkRgb m = ColourOf(InkColor::Magenta), c = ColourOf(InkColor::Cyan);
    const auto mean = [](const Picture& picture, int x0, int y0, int x1, int y1) {
        double red = 0, green = 0, blue = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb pixel = picture.At(x, y);
                red += pixel.red, green += pixel.green, blue += pixel.blue;
            }
        const double n = double(x1 - x0) * (y1 - y0);
        return std::array<double, 3>{red / n, green / n, blue / n};
    };
    const std::array<double, 3> expected = {(m.red + c.red) / 2.0, (m.green + c.green) / 2.0, (m.blue + c.blue) / 2.0};
    const std::array<double, 3> png = mean(ReadPng(dir.path / "page-1.png"), 20, 20, 60, 60);
    const std::array<double, 3> pdf = mean(RasterisePdf(dir.path / "page.pdf", 0, 720, 720), 100, 100, 300, 300);
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(expected[channel], png[channel], 1.5) << "PNG, channel " << channel;
        EXPECT_NEAR(expected[channel], pdf[channel], 1.5) << "PDF, channel " << channel;
    }
}

// Inks on grids of their own meet on one grid that holds both: the units
// each set of inks covers alone, in the colour it mixes to.
TEST(InkMix, InksOfTwoGridsShareTheUnitsTheyBothCover)
{
    DotRaster magenta = BlankRaster(InkColor::Magenta, 0, 0, 3, 5, 4, 1);  // x 0 to 12
    DotRaster cyan = BlankRaster(InkColor::Cyan, 1, 0, 2, 5, 3, 1);        // x 1 to 7
    DotRaster far = BlankRaster(InkColor::Yellow, 100, 100, 2, 5, 1, 1);   // meets neither
    for (int c = 0; c < 4; ++c) SetCell(magenta, c, 0);
    for (int c = 0; c < 3; ++c) SetCell(cyan, c, 0);
    SetCell(far, 0, 0);
    const std::vector<DotRaster> rasters = {magenta, cyan, far};
    const InkMix mix = PlanMix(rasters, 1000);
    EXPECT_EQ(std::vector<const DotRaster*>{&rasters[2]}, mix.alone) << "a raster that meets none is drawn as it is";
    std::map<std::tuple<int, int, int>, std::int64_t> units;  // colour -> units across covered
    const std::vector<DotRaster> sets = CellsOfSets(mix);
    ASSERT_EQ(mix.sets.size(), sets.size());
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const DotRaster& cells = sets[i];
        const InkRgb colour = ColourOfSet(mix, mix.sets[i]);
        for (std::int32_t c = 0; c < cells.columns; ++c)
            units[{colour.red, colour.green, colour.blue}] += CellSet(cells, c, 0) ? cells.cellWidth : 0;
    }
    const auto key = [](InkRgb c) { return std::tuple<int, int, int>{c.red, c.green, c.blue}; };
    const InkRgb m = ColourOf(InkColor::Magenta), cy = ColourOf(InkColor::Cyan);
    EXPECT_EQ((std::map<std::tuple<int, int, int>, std::int64_t>{{key(m), 6}, {key(Mix(m, cy)), 6}}), units);
    // Past the cells allowed, a word of 32 a set, the rasters stay as they are.
    EXPECT_EQ(1u, PlanMix(rasters, 64).alone.size());
    EXPECT_EQ(3u, PlanMix(rasters, 63).alone.size());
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
            if (pixel == RgbOf(ColourOf(InkColor::Cyan))) continue;
            EXPECT_LT(pixel.red, pixel.blue) << x << "," << y;
        }
    }
    EXPECT_GT(inked, 100);
    EXPECT_EQ(0, other);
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
        EXPECT_EQ("612pt", svg.width);
        EXPECT_EQ("792pt", svg.height);
        const auto count = [&](const char* name) { return svg.elements.count(name) ? svg.elements.at(name) : 0; };
        EXPECT_GE(count("path") + count("rect"), n == 1 ? 1 : 2) << "paper and " << (n == 1 ? "glyphs" : "the rule");
        EXPECT_EQ(count("image"), n == 1 ? 0 : 1) << "the dots, one image";
    }
    EXPECT_FALSE(fs::exists(dir.path / "sheet-3.svg"));
}

}  // namespace
