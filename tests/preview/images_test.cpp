// Bit images: every density, pins from the top, dots merged into runs.
#include <gtest/gtest.h>

#include <random>

#include "printed.h"
#include "sheets.h"

namespace {
struct DensityCase {
    std::string command;  // up to the column count
    PrinterFamily family;
    std::int32_t columnWidth;
    int pins;
    std::int32_t pinHeight;
    int bytesPerColumn;
};

TEST(Images, EveryDensityDrawsItsColumnsAndMovesTheHead)
{
    const PrinterFamily nine = PrinterFamily::NinePin, lq = PrinterFamily::TwentyFourPin;
    const DensityCase cases[] = {
        {ESC + "K", nine, 12, 8, 15, 1},         {ESC + "L", nine, 6, 8, 15, 1},
        {ESC + "Y", nine, 6, 8, 15, 1},          {ESC + "Z", nine, 3, 8, 15, 1},
        {ESC + "*" + N(0), nine, 12, 8, 15, 1},  {ESC + "*" + N(1), nine, 6, 8, 15, 1},
        {ESC + "*" + N(2), nine, 6, 8, 15, 1},   {ESC + "*" + N(3), nine, 3, 8, 15, 1},
        {ESC + "*" + N(4), nine, 9, 8, 15, 1},   {ESC + "*" + N(5), nine, 10, 8, 15, 1},
        {ESC + "*" + N(6), nine, 8, 8, 15, 1},   {ESC + "*" + N(7), nine, 5, 8, 15, 1},
        {ESC + "^" + N(0), nine, 12, 9, 15, 2},  {ESC + "^" + N(1), nine, 6, 9, 15, 2},
        // A 24-pin printer's 8-dot modes fire every third pin: 1/60 in apart.
        {ESC + "K", lq, 12, 8, 18, 1},           {ESC + "*" + N(0), lq, 12, 8, 18, 1},
        {ESC + "*" + N(32), lq, 12, 24, 6, 3},   {ESC + "*" + N(33), lq, 6, 24, 6, 3},
        {ESC + "*" + N(38), lq, 8, 24, 6, 3},    {ESC + "*" + N(39), lq, 4, 24, 6, 3},
        {ESC + "*" + N(40), lq, 2, 24, 6, 3},
    };
    for (const DensityCase& c : cases) {
        PaperSetup setup;
        setup.family = c.family;
        // Every other pin, so that each pin's dot stands alone.
        const std::string bytes = c.command + N(2) + N(0) + std::string(2 * c.bytesPerColumn, '\xaa') + "X";
        const Printed printed = Print(bytes, setup);
        ASSERT_EQ(1u, printed.pages.size()) << bytes;
        const std::vector<Box>& dots = DotBoxes(printed.pages[0]);
        std::vector<int> pins;
        for (int pin = 0; pin < c.pins; pin += 2) pins.push_back(pin);
        ASSERT_EQ(dots.size(), pins.size()) << bytes;
        for (std::size_t i = 0; i < pins.size(); ++i) {
            EXPECT_EQ(homeX, dots[i].x) << bytes;
            EXPECT_EQ(dots[i].width, 2 * c.columnWidth) << bytes;
            EXPECT_EQ(dots[i].y, homeY + pins[i] * c.pinHeight) << bytes;
            EXPECT_EQ(c.pinHeight, dots[i].height) << bytes;
        }
        const std::vector<Glyph> x = Find(printed, U'X');
        ASSERT_EQ(1u, x.size()) << bytes;
        EXPECT_EQ(x[0].x, homeX + 2 * c.columnWidth) << bytes;
        EXPECT_TRUE(printed.warnings.empty()) << bytes;
    }
}

TEST(Images, AdjacentDotsMergeIntoOneRectangleARun)
{
    const Printed printed =
        Print(ESC + "r" + N(1) + ESC + "K" + N(5) + N(0) + N(0x80) + N(0x80) + N(0) + N(0x81) + N(0x81));
    ASSERT_EQ(1u, printed.pages.size());
    std::vector<Box> dots = DotBoxes(printed.pages[0]);
    std::sort(dots.begin(), dots.end(), [](const Box& a, const Box& b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });
    ASSERT_EQ(3u, dots.size());
    EXPECT_EQ(std::make_tuple(180, 270, 24), std::tie(dots[0].x, dots[0].y, dots[0].width));
    EXPECT_EQ(std::make_tuple(216, 270, 24), std::tie(dots[1].x, dots[1].y, dots[1].width));
    EXPECT_EQ(std::make_tuple(216, 270 + 7 * 15, 24), std::tie(dots[2].x, dots[2].y, dots[2].width));
    for (const Box& b : dots) EXPECT_EQ(InkColor::Magenta, b.color);
}

TEST(Images, DensitiesReassignedAndColumnsPastTheMarginLeftOut)
{
    const Printed reassigned = Print(ESC + "?K" + N(3) + ESC + "K" + N(1) + N(0) + N(0x80));
    ASSERT_EQ(1u, DotBoxes(reassigned.pages[0]).size());
    EXPECT_EQ(3, DotBoxes(reassigned.pages[0])[0].width);

    const Printed margin = Print(ESC + "Q" + N(1) + ESC + "K" + N(10) + N(0) + std::string(10, '\x80'));
    ASSERT_EQ(1u, DotBoxes(margin.pages[0]).size());
    EXPECT_EQ(72, DotBoxes(margin.pages[0])[0].width);
}

TEST(Images, ImageDataIsNeverReadAsCommands)
{
    const Printed printed = Print(ESC + "K" + N(3) + N(0) + ESC + "E" + ESC + "X");
    const std::vector<Glyph> x = Find(printed, U'X');
    ASSERT_EQ(1u, x.size());
    EXPECT_EQ(x[0].x, homeX + 36);
    EXPECT_FALSE(x[0].run->bold);
}

TEST(Images, UnknownModesAreSkippedByTheirColumns)
{
    const Printed printed = Print(ESC + "*" + N(10) + N(2) + N(0) + "AB" + ESC + "*" + N(10) + N(1) + N(0) + "CX");
    const std::vector<Glyph> x = Find(printed, U'X');
    ASSERT_EQ(1u, x.size());
    EXPECT_EQ(homeX, x[0].x);
    EXPECT_EQ(U"X|", PageText(printed.pages[0]));
    ASSERT_EQ(1u, printed.warnings.size());
    EXPECT_EQ(0, printed.warnings[0].offset);
    EXPECT_EQ("ESC * image mode 10 not known, skipped", printed.warnings[0].text);
}

TEST(Images, AnImageCutOffByTheEndIsDroppedWithAWarning)
{
    // A whole image before it stays; the cut one leaves no dot, even of a
    // run it had closed.
    const Printed printed = Print("A" + ESC + "K" + N(1) + N(0) + N(0x80) + ESC + "K" + N(5) + N(0) + N(0xFF) +
                                  N(0x00) + N(0xFF));
    ASSERT_EQ(1u, printed.pages.size());
    ASSERT_EQ(1u, DotBoxes(printed.pages[0]).size());
    EXPECT_EQ(12, DotBoxes(printed.pages[0])[0].width);
    ASSERT_EQ(1u, printed.warnings.size());
    EXPECT_EQ(6, printed.warnings[0].offset);
    EXPECT_EQ("ESC K cut off by the end of the input, dropped", printed.warnings[0].text);
}
}  // namespace

namespace {
std::string Image(const std::string& command, const std::string& columns, int bytesPerColumn = 1)
{
    const std::size_t count = columns.size() / std::size_t(bytesPerColumn);
    return command + N(int(count & 0xFF)) + N(int(count >> 8)) + columns;
}

TEST(Images, ADotPrintedTwiceIsOneDot)
{
    const std::string image = Image(ESC + "L", "\xF0\x0F\xFF");
    const Printed once = Print(image);
    const Printed twice = Print(image + "\r" + image + "\r" + image);
    ASSERT_EQ(1u, once.pages.size());
    ASSERT_EQ(1u, twice.pages.size());
    EXPECT_EQ(Describe(twice.pages[0]), Describe(once.pages[0]));
    EXPECT_EQ(1u, twice.pages[0].dots.size());
}

TEST(Images, InterleavedPassesGiveTheRasterOfTheirCombinedPattern)
{
    PaperSetup lq;
    lq.family = PrinterFamily::TwentyFourPin;
    // Every other pin, and after ESC J 1 (1/180 in, one pin) the same
    // again: all 24 pins.
    const std::string evenPins = std::string(6, '\xAA');
    const Printed passes = Print(Image(ESC + "*" + N(39), evenPins, 3) + "\r" + ESC + "J" + N(1) +
                                     Image(ESC + "*" + N(39), evenPins, 3),
                                 lq);
    const Printed combined = Print(Image(ESC + "*" + N(39), std::string(6, '\xFF'), 3), lq);
    EXPECT_EQ(Describe(passes.pages[0]), Describe(combined.pages[0]));

    // 240 dpi in two passes, odd and even columns, as drivers print it.
    const Printed columns = Print(Image(ESC + "Z", std::string("\xFF\x00\xFF\x00", 4)) + "\r" +
                                  Image(ESC + "Z", std::string("\x00\xFF\x00\xFF", 4)));
    const Printed solid = Print(Image(ESC + "Z", "\xFF\xFF\xFF\xFF"));
    EXPECT_EQ(Describe(columns.pages[0]), Describe(solid.pages[0]));

    // Three 9-pin passes 1/216 in apart, a pin each in its own column: each
    // dot 1/72 in tall, 1/216 in below the one before.
    std::string three;
    for (int pass = 0; pass < 3; ++pass) {
        std::string cols(3, '\0');
        cols[std::size_t(pass)] = '\x80';
        three += Image(ESC + "*" + N(3), cols) + "\r" + ESC + "J" + N(1);
    }
    const Printed interleaved = Print(three);
    ASSERT_EQ(1u, interleaved.pages.size());
    for (int pass = 0; pass < 3; ++pass) {
        const std::int32_t x = homeX + 3 * pass, top = homeY + 5 * pass;
        for (std::int32_t dx : {0, 2}) {
            EXPECT_FALSE(Inked(interleaved.pages[0], x + dx, top - 1)) << pass;
            EXPECT_TRUE(Inked(interleaved.pages[0], x + dx, top)) << pass;
            EXPECT_TRUE(Inked(interleaved.pages[0], x + dx, top + 14)) << pass;
            EXPECT_FALSE(Inked(interleaved.pages[0], x + dx, top + 15)) << pass;
        }
        EXPECT_FALSE(Inked(interleaved.pages[0], x + 3, top)) << pass;
    }
}

// Images whose grids differ go on one sheet each on its exact cells: 60 dpi
// at home, 144 dpi after a condensed character, 360 dpi an inch across and
// 1/360 in lower.
TEST(Images, EveryDensityLandsOnItsExactCellsOnOneSheet)
{
    PaperSetup lq;
    lq.family = PrinterFamily::TwentyFourPin;
    const std::string stream = Image(ESC + "K", "\x80") + "\r" + ESC + "\x0F" + "A" + Image(ESC + "*" + N(7), std::string("\x80\x00\x80", 3)) +
                               "\r" + ESC + "+" + N(1) + "\n" + ESC + "$" + N(60) + N(0) + Image(ESC + "*" + N(40), std::string("\x80\x00\x00\x00\x00\x00\x80\x00\x00", 9), 3);
    const Printed printed = Print(stream, lq);
    ASSERT_EQ(1u, printed.pages.size());
    const Page& page = printed.pages[0];
    ASSERT_EQ(1u, page.dots.size());
    struct Dot {
        std::int32_t x, y, width, height;
    };
    const Dot dots[] = {
        {homeX, homeY, 12, 15},                  // ESC K
        {homeX + 42, homeY, 5, 15},              // ESC * 7 after a condensed A
        {homeX + 42 + 10, homeY, 5, 15},
        {homeX + 720, homeY + 3, 2, 6},          // ESC * 40
        {homeX + 724, homeY + 3, 2, 6},
    };
    for (const Dot& d : dots) {
        EXPECT_TRUE(Inked(page, d.x, d.y)) << d.x << "," << d.y;
        EXPECT_TRUE(Inked(page, d.x + d.width - 1, d.y + d.height - 1)) << d.x << "," << d.y;
        EXPECT_FALSE(Inked(page, d.x + d.width, d.y + d.height)) << d.x << "," << d.y;
    }
    EXPECT_FALSE(Inked(page, homeX + 42 + 5, homeY));
    EXPECT_FALSE(Inked(page, homeX + 722, homeY + 3));
    EXPECT_FALSE(Inked(page, homeX + 720, homeY + 9));
    EXPECT_TRUE(printed.warnings.empty());
}

// A sheet printed as a high-density driver prints it: three passes a band,
// 1,920 columns of a halftone, 90 bands: two million dots, none adjacent to
// another of its pass, far more than a sheet held once.
TEST(Images, ASheetOfDenseBandsKeepsEveryDot)
{
    std::string stream;
    std::string halftone;
    for (int column = 0; column < 1920; ++column) halftone += column % 2 ? '\x55' : '\xAA';
    const std::string band = Image(ESC + "Z", halftone);
    for (int line = 0; line < 90; ++line)
        stream += band + "\r" + ESC + "J" + N(1) + band + "\r" + ESC + "J" + N(1) + band + "\r" + ESC + "J" + N(22);
    const Printed printed = Print(stream);
    ASSERT_EQ(1u, printed.pages.size());
    EXPECT_TRUE(printed.warnings.empty());
    const Page& page = printed.pages[0];
    ASSERT_EQ(1u, page.dots.size());
    // The last band's last column, and nothing right of it.
    const std::int32_t lastTop = homeY + 89 * 120;
    EXPECT_TRUE(Inked(page, homeX + 1920 * 3 - 1, lastTop + 129));
    EXPECT_FALSE(Inked(page, homeX + 1920 * 3, lastTop));
    EXPECT_FALSE(Inked(page, homeX, lastTop + 130));
    const DotRaster& r = page.dots[0];
    EXPECT_LE(std::int64_t(r.columns) * r.rows, 6120 / 3 * 11880 / 5 + 2048);
}

// Every ink at grids that refine to 1/3600 in each way (moves in ESC ( U's
// unit), from the top of a tall sheet to far down it: more than the sheet
// may hold, so bounded all the same, with one warning.
TEST(Images, DotsOfEveryInkAtAnyGridStayWithinTheSheetsBudget)
{
    PaperSetup tall;
    tall.family = PrinterFamily::TwentyFourPin;
    tall.sheetHeight = 40 * UnitsPerInchY;
    std::string stream = ESC + "(U" + N(1) + N(0) + N(1);
    for (int ink = 0; ink < 7; ++ink) {
        stream += ESC + "r" + N(ink);
        for (int block = 0; block < 2; ++block) {
            for (int move = 0; move < 40; ++move)
                stream += ESC + "(\\" + N(4) + N(0) + N(0x10) + N(0x0E) + N(move % 2 ? 1 : 3) + N(0) +
                          Image(ESC + "*" + N(move % 8), "\xFF\x81") + ESC + "(v" + N(2) + N(0) + N(1 + move % 3) + N(0) +
                          ESC + "3" + N(1) + "\n";
            // 25 inches down, then back to the top for the next ink.
            for (int feed = 0; feed < 18 && block == 0; ++feed) stream += ESC + "J" + N(250);
        }
        for (int feed = 0; feed < 18; ++feed) stream += ESC + "j" + N(250);
    }
    const Printed printed = PrintInModelUnits(stream, tall);
    ASSERT_GE(printed.pages.size(), 1u);
    std::int64_t cells = 0;
    for (const DotRaster& r : printed.pages[0].dots) cells += CellsHeld(r);
    EXPECT_EQ(7u, printed.pages[0].dots.size());
    EXPECT_LE(cells, 2 * mostDotCells);
    ASSERT_EQ(1u, printed.warnings.size());
    EXPECT_EQ("dots on too fine a grid for one sheet, moved to the nearest cells", printed.warnings[0].text);
}
}  // namespace

namespace {
// A grid made finer at the sheet's edge: the coarse cell that reached past
// it becomes fine cells, and none of them lies wholly off the sheet.
TEST(Images, ARasterMadeFinerAtTheSheetsEdgeKeepsNoCellOffIt)
{
    PaperSetup setup;
    setup.family = PrinterFamily::TwentyFourPin;
    constexpr std::int32_t width = 2005;
    setup.sheetWidth = width * testScaleX;
    const Printed printed = Print(Image(ESC + "K", std::string(200, '\xFF')) + "\r" +
                                  Image(ESC + "*" + N(40), std::string("\x80\x00\x00", 3), 3), setup);
    ASSERT_EQ(1u, printed.pages.size());
    ASSERT_EQ(1u, printed.pages[0].dots.size());
    const DotRaster& r = printed.pages[0].dots[0];
    EXPECT_EQ(2, r.cellWidth);
    EXPECT_LT(r.left + std::int64_t(r.columns - 1) * r.cellWidth, width);
    EXPECT_TRUE(Inked(printed.pages[0], 2004, homeY));
}
}  // namespace

namespace {
// Random columns, 21 of them: taken eight at a time and one by one, each
// pin's dot in its own cell, for one, two and three bytes per column.
TEST(Images, EveryPinOfEveryColumnLandsOnItsCell)
{
    struct ModeCase {
        std::string command;
        PrinterFamily family;
        std::int32_t columnWidth, pinHeight;
        int pins, bytesPerColumn;
    };
    const ModeCase cases[] = {
        {ESC + "L", PrinterFamily::NinePin, 6, 15, 8, 1},
        {ESC + "^" + N(1), PrinterFamily::NinePin, 6, 15, 9, 2},
        {ESC + "*" + N(39), PrinterFamily::TwentyFourPin, 4, 6, 24, 3},
    };
    std::mt19937 random(5);
    for (const ModeCase& c : cases) {
        PaperSetup setup;
        setup.family = c.family;
        std::string columns;
        for (int i = 0; i < 21 * c.bytesPerColumn; ++i) columns += char(random() & 0xFF);
        const Printed printed = Print(Image(c.command, columns, c.bytesPerColumn), setup);
        ASSERT_EQ(1u, printed.pages.size()) << c.command;
        for (int column = 0; column < 21; ++column)
            for (int pin = 0; pin < c.pins; ++pin) {
                const bool fired = std::uint8_t(columns[std::size_t(column * c.bytesPerColumn + pin / 8)]) & (0x80 >> (pin % 8));
                EXPECT_EQ(fired, Inked(printed.pages[0], homeX + column * c.columnWidth + c.columnWidth / 2,
                                       homeY + pin * c.pinHeight + c.pinHeight / 2))
                    << c.command << " column " << column << " pin " << pin;
            }
    }
}
}  // namespace
