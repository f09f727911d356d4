// Bit images: every density, pins from the top, dots merged into runs.
#include <gtest/gtest.h>

#include "printed.h"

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
        {ESC + "K", lq, 12, 8, 15, 1},           {ESC + "*" + N(0), lq, 12, 8, 15, 1},
        {ESC + "*" + N(32), lq, 12, 24, 6, 3},   {ESC + "*" + N(33), lq, 6, 24, 6, 3},
        {ESC + "*" + N(38), lq, 8, 24, 6, 3},    {ESC + "*" + N(39), lq, 4, 24, 6, 3},
        {ESC + "*" + N(40), lq, 2, 24, 6, 3},
    };
    for (const DensityCase& c : cases) {
        PaperSetup setup;
        setup.family = c.family;
        const std::string bytes = c.command + N(2) + N(0) + std::string(2 * c.bytesPerColumn, '\xff') + "X";
        const Printed printed = Print(bytes, setup);
        ASSERT_EQ(printed.pages.size(), 1u) << bytes;
        const std::vector<Box>& dots = printed.pages[0].dots;
        ASSERT_EQ(dots.size(), std::size_t(c.pins)) << bytes;
        for (int pin = 0; pin < c.pins; ++pin) {
            EXPECT_EQ(dots[pin].x, homeX) << bytes;
            EXPECT_EQ(dots[pin].width, 2 * c.columnWidth) << bytes;
            EXPECT_EQ(dots[pin].y, homeY + pin * c.pinHeight) << bytes;
            EXPECT_EQ(dots[pin].height, c.pinHeight) << bytes;
        }
        const std::vector<Glyph> x = Find(printed, U'X');
        ASSERT_EQ(x.size(), 1u) << bytes;
        EXPECT_EQ(x[0].x, homeX + 2 * c.columnWidth) << bytes;
        EXPECT_TRUE(printed.warnings.empty()) << bytes;
    }
}

TEST(Images, AdjacentDotsMergeIntoOneRectangleARun)
{
    const Printed printed =
        Print(ESC + "r" + N(1) + ESC + "K" + N(5) + N(0) + N(0x80) + N(0x80) + N(0) + N(0x81) + N(0x81));
    ASSERT_EQ(printed.pages.size(), 1u);
    std::vector<Box> dots = printed.pages[0].dots;
    std::sort(dots.begin(), dots.end(), [](const Box& a, const Box& b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });
    ASSERT_EQ(dots.size(), 3u);
    EXPECT_EQ(std::tie(dots[0].x, dots[0].y, dots[0].width), std::make_tuple(180, 270, 24));
    EXPECT_EQ(std::tie(dots[1].x, dots[1].y, dots[1].width), std::make_tuple(216, 270, 24));
    EXPECT_EQ(std::tie(dots[2].x, dots[2].y, dots[2].width), std::make_tuple(216, 270 + 7 * 15, 24));
    for (const Box& b : dots) EXPECT_EQ(b.color, InkColor::Magenta);
}

TEST(Images, DensitiesReassignedAndColumnsPastTheMarginLeftOut)
{
    const Printed reassigned = Print(ESC + "?K" + N(3) + ESC + "K" + N(1) + N(0) + N(0x80));
    ASSERT_EQ(reassigned.pages[0].dots.size(), 1u);
    EXPECT_EQ(reassigned.pages[0].dots[0].width, 3);

    const Printed margin = Print(ESC + "Q" + N(1) + ESC + "K" + N(10) + N(0) + std::string(10, '\x80'));
    ASSERT_EQ(margin.pages[0].dots.size(), 1u);
    EXPECT_EQ(margin.pages[0].dots[0].width, 72);
}

TEST(Images, ImageDataIsNeverReadAsCommands)
{
    const Printed printed = Print(ESC + "K" + N(3) + N(0) + ESC + "E" + ESC + "X");
    const std::vector<Glyph> x = Find(printed, U'X');
    ASSERT_EQ(x.size(), 1u);
    EXPECT_EQ(x[0].x, homeX + 36);
    EXPECT_FALSE(x[0].run->bold);
}

TEST(Images, UnknownModesAreSkippedByTheirColumns)
{
    const Printed printed = Print(ESC + "*" + N(10) + N(2) + N(0) + "AB" + ESC + "*" + N(10) + N(1) + N(0) + "CX");
    const std::vector<Glyph> x = Find(printed, U'X');
    ASSERT_EQ(x.size(), 1u);
    EXPECT_EQ(x[0].x, homeX);
    EXPECT_EQ(PageText(printed.pages[0]), U"X|");
    ASSERT_EQ(printed.warnings.size(), 1u);
    EXPECT_EQ(printed.warnings[0].offset, 0);
    EXPECT_EQ(printed.warnings[0].text, "ESC * image mode 10 not known, skipped");
}

TEST(Images, AnImageCutOffByTheEndKeepsTheColumnsThatCame)
{
    const Printed printed = Print("A" + ESC + "K" + N(5) + N(0) + N(0xFF) + N(0xFF));
    ASSERT_EQ(printed.pages[0].dots.size(), 8u);
    EXPECT_EQ(printed.pages[0].dots[0].width, 24);
    ASSERT_EQ(printed.warnings.size(), 1u);
    EXPECT_EQ(printed.warnings[0].offset, 1);
    EXPECT_EQ(printed.warnings[0].text, "ESC K cut off by the end of the input, drawn as far as it came");
}
}  // namespace
