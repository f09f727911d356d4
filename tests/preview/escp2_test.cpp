// ESC/P 2: units and positions, the text commands, raster graphics, and
// what is taken silently, in the model's own units.
#include <gtest/gtest.h>

#include "printed.h"

namespace {
constexpr std::int32_t X = UnitsPerInchX, Y = UnitsPerInchY;
// The head starts 1/4 in from the left and top edges. Glyph positions are baselines, so text on
// the first line is expected 7/72 in below homeTop, while raster dots are expected at homeTop
// itself.
constexpr std::int32_t homeLeft = X / 4, homeTop = Y / 4, drop = Y * 7 / 72;  // the first baseline below the head
// The last two bytes are the base, low byte first: 0xA0 + 0x05 * 256 = 1440. The three ones before
// it are multipliers, so page, vertical and horizontal units are all 1/1440 in.
const std::string units1440 = ESC + "(U" + N(5) + N(0) + N(1) + N(1) + N(1) + N(0xA0) + N(0x05);  // 1/1440 in
const std::string graphics = ESC + "(G" + N(1) + N(0) + N(1);

PaperSetup Lq()
{
    // Everything but the family keeps its default, so the sheet size the raster test reads from
    // here is the one the streams print on.
    PaperSetup setup;
    setup.family = PrinterFamily::TwentyFourPin;
    return setup;
}

struct PlaceCase {
    std::string bytes;
    // The position is the head's after the commands, since X is the first character printed once
    // they have run.
    std::int64_t x, baseline;  // of the X, on the first sheet
};

TEST(EscP2, UnitsAndPositionsPlaceTheHeadExactly)
{
    const PlaceCase cases[] = {
        {ESC + "(U" + N(1) + N(0) + N(10) + ESC + "$" + N(0xD0) + N(0x02) + "X", homeLeft + 2 * X, homeTop + drop},
        {units1440 + ESC + "$" + N(1) + N(0) + "X", homeLeft + X / 1440, homeTop + drop},
        {ESC + "(U" + N(5) + N(0) + N(1) + N(1) + N(1) + N(0x80) + N(0x16) + ESC + "$" + N(3) + N(0) + "X",
         homeLeft + 3 * X / 5760, homeTop + drop},
        {ESC + "$" + N(6) + N(0) + "X", homeLeft + X / 10, homeTop + drop},  // 1/60 in until ESC ( U
        {"AB" + units1440 + ESC + "\\" + N(0xF8) + N(0xFF) + "X", homeLeft + 2 * X / 10 - 8 * X / 1440, homeTop + drop},
        {ESC + "($" + N(4) + N(0) + N(0x68) + N(0x01) + N(0) + N(0) + "X", homeLeft + X, homeTop + drop},
        {"AB" + ESC + "(\\" + N(4) + N(0) + N(0xA0) + N(0x05) + N(0x10) + N(0xFF) + "X",
         homeLeft + 2 * X / 10 - 240 * X / 1440, homeTop + drop},
        {ESC + "(V" + N(2) + N(0) + N(0x68) + N(0x01) + "X", homeLeft, homeTop + Y + drop},
        {ESC + "(c" + N(4) + N(0) + N(180) + N(0) + N(0x10) + N(0x0E) + ESC + "(V" + N(2) + N(0) + N(180) + N(0) + "X",
         homeLeft, homeTop + Y + drop},
        {"\n\n" + ESC + "(v" + N(2) + N(0) + N(0xC4) + N(0xFF) + "X", homeLeft, homeTop + 2 * Y / 6 - Y / 6 + drop},
        {units1440 + ESC + "(v" + N(4) + N(0) + N(1) + N(0) + N(0) + N(0) + "X", homeLeft, homeTop + Y / 1440 + drop},
        {ESC + "(v" + N(2) + N(0) + N(0) + N(0x80) + "X", homeLeft, homeTop + drop},  // never above the top of form
        // A unit of 0 is ignored: ESC $ still counts 1/60 in.
        {ESC + "(U" + N(1) + N(0) + N(0) + ESC + "$" + N(6) + N(0) + "X", homeLeft + X / 10, homeTop + drop},
    };
    for (const PlaceCase& c : cases) {
        const std::vector<Glyph> x = Find(PrintInModelUnits(c.bytes, Lq()), U'X');
        // Stops here unless exactly one X was printed, because the next lines index x[0] and a
        // stray second X would mean that command bytes were taken as text.
        ASSERT_EQ(1u, x.size()) << c.bytes;
        EXPECT_EQ(c.x, x[0].x) << c.bytes;
        EXPECT_EQ(c.baseline, x[0].baseline) << c.bytes;
    }
}

// ESC ( C takes its length in two or four bytes. 0x0438 is 1080, or 3 in at the default 1/360 in;
// 0x3840 is 14400, or 10 in once the unit is 1/1440 in.
TEST(EscP2, PageLengthAndMarginsInThePageUnit)
{
    // 3 in pages: the FF sends X to the second sheet's top of form... of a
    // strip cut at 3 in.
    const Printed pages = PrintInModelUnits(ESC + "(C" + N(2) + N(0) + N(0x38) + N(0x04) + "A\fX", Lq());
    const std::vector<Glyph> x = Find(pages, U'X');
    ASSERT_EQ(1u, x.size());
    EXPECT_EQ(homeTop + 3 * Y + drop, x[0].baseline);
    const Printed four = PrintInModelUnits(units1440 + ESC + "(C" + N(4) + N(0) + N(0x40) + N(0x38) + N(0) + N(0) + "A\fX", Lq());
    EXPECT_EQ(homeTop + 10 * Y + drop, Find(four, U'X').at(0).baseline);
    // The bottom margin at 1 in sends the line that reaches it over.
    const Printed bottom = PrintInModelUnits(ESC + "(c" + N(4) + N(0) + N(0) + N(0) + N(0x68) + N(0x01) + "A\n\n\n\n\n\nX", Lq());
    // The bottom margin is 0x0168 = 360 units, 1 in below the top. Six line feeds of 1/6 in reach
    // it exactly, so reaching the margin is enough to change the page; X then starts at the new
    // page's first baseline.
    EXPECT_EQ(2, Find(bottom, U'X').at(0).page);
    EXPECT_EQ(homeTop + drop, Find(bottom, U'X').at(0).baseline);
    // A length of 0 leaves the stream printing, with one warning and the old page length in force.
    const Printed bad = PrintInModelUnits(ESC + "(C" + N(2) + N(0) + N(0) + N(0) + "X", Lq());
    ASSERT_EQ(1u, bad.warnings.size());
    EXPECT_EQ("ESC ( C page length out of range, ignored", bad.warnings[0].text);
}

TEST(EscP2, PitchPointSizeAndAdvance)
{
    struct Case {
        std::string bytes;
        std::int32_t advance, size;
    };
    // ESC X takes the pitch in 1/360 in and the size in half points, and a 0 leaves that one as it
    // was. So 30 gives 30/360 = 1/12 in a character, 20 gives 10 pt, and 66 would be 33 pt, over
    // the limit of 32, so the size stays at 12 pt (Y / 6). ESC c sets the pitch alone: 45/360 is
    // 1/8 in, which ESC W1 doubles to 90/360.
    const Case cases[] = {
        {ESC + "X" + N(30) + N(0) + N(0) + "AX", 30 * X / 360, Y / 6},         // 12 cpi
        {ESC + "X" + N(0) + N(20) + N(0) + "AX", X / 10, 10 * Y / 72},          // 10 pt
        {ESC + "X" + N(24) + N(48) + N(0) + "AX", 24 * X / 360, 24 * Y / 72},  // 15 cpi, 24 pt
        {ESC + "X" + N(24) + N(0) + N(0) + ESC + "PAX", X / 10, Y / 6},        // ESC P ends it
        {ESC + "X" + N(0) + N(66) + N(0) + "AX", X / 10, Y / 6},                // past 32 pt: as it was
        {ESC + "c" + N(45) + N(0) + "AX", 45 * X / 360, Y / 6},
        {ESC + "c" + N(45) + N(0) + ESC + "W1AX", 90 * X / 360, Y / 6},
    };
    for (const Case& c : cases) {
        const Printed printed = PrintInModelUnits(c.bytes, Lq());
        const std::vector<Glyph> x = Find(printed, U'X');
        ASSERT_EQ(1u, x.size()) << c.bytes;
        // The A before it moves X by exactly one advance, so this checks the head's movement; the
        // next line checks the advance recorded in the run.
        EXPECT_EQ(homeLeft + c.advance, x[0].x) << c.bytes;
        EXPECT_EQ(c.advance, x[0].run->advance) << c.bytes;
        EXPECT_EQ(c.size, x[0].run->size) << c.bytes;
    }
    // The line spacing stays: a 24 pt line feeds 1/6 in.
    const Printed big = PrintInModelUnits(ESC + "X" + N(0) + N(48) + N(0) + "A\nX", Lq());
    // A 24 pt line is 1/3 in high, twice the feed. Taking the difference of two baselines keeps
    // the first line's own drop out of the sum.
    EXPECT_EQ(Find(big, U'A').at(0).baseline + Y / 6, Find(big, U'X').at(0).baseline);
}

// In ESC ( - the first data byte is 1, the second picks the line's place (1 under, 2 through, 3
// over the text) and the third its style.
TEST(EscP2, ScoreLinesAreRules)
{
    struct Case {
        std::uint8_t which, style;
        std::size_t rules;         // for "AB"
        // Not looked at when no rules are expected, as for style 0, because the loop moves on
        // before it indexes the list.
        std::int64_t firstTop;     // below the baseline (negative above)
    };
    const std::int32_t t = Y / 72;  // a line's thickness at 12 pt
    // Style 2 doubles the line and style 5 breaks it into a dash for each of the two characters;
    // style 6 does both, hence 4 rules. The heights come from the 12 pt size, Y / 6: the line
    // through the text is centred 3/10 of it above the baseline, and the line over the text ends
    // 4/5 of it above.
    const Case cases[] = {
        {1, 1, 1, t}, {1, 2, 2, t}, {1, 5, 2, t}, {1, 6, 4, t},
        {2, 1, 1, -(Y / 6) * 3 / 10 - t / 2}, {3, 1, 1, -(Y / 6) * 4 / 5 - t}, {1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string bytes = ESC + "(-" + N(3) + N(0) + N(1) + N(c.which) + N(c.style) + "AB";
        const Printed printed = PrintInModelUnits(bytes, Lq());
        ASSERT_EQ(1u, printed.pages.size());
        const std::vector<Box>& rules = printed.pages[0].rules;
        ASSERT_EQ(c.rules, rules.size()) << int(c.which) << " " << int(c.style);
        if (rules.empty()) continue;
        EXPECT_EQ(homeTop + drop + c.firstTop, rules[0].y) << int(c.which) << " " << int(c.style);
        EXPECT_EQ(homeLeft, rules[0].x);
        const bool broken = c.style >= 5;
        // Two characters at 10 cpi span 2/10 in. An unbroken rule covers it all, while a dash is a
        // third of that, 1/15 in, or two thirds of one character's cell.
        EXPECT_EQ(broken ? 2 * X / 10 / 3 : 2 * X / 10, rules[0].width) << int(c.which) << " " << int(c.style);
    }
    // ESC - 1 is the single underline of ESC ( -.
    const Printed underline = PrintInModelUnits(ESC + "-1AB", Lq());
    ASSERT_EQ(1u, underline.pages[0].rules.size());
    EXPECT_EQ(homeTop + drop + t, underline.pages[0].rules[0].y);
}

TEST(EscP2, CodePagesAssignedToTablesTwoAndThree)
{
    struct Case {
        std::string bytes;
        std::u32string text;
    };
    // ESC ( t names a table and then a code page, and ESC t selects the table; both are needed
    // before the bytes print from that page. Table 2 with nothing assigned falls back to PC437. In
    // the last case ESC ( ^ prints three bytes as characters, so 0x0D gives a note and does not
    // return the carriage. Its literal is split after \x01 because the compiler would otherwise
    // read the A as another hex digit.
    const Case cases[] = {
        {ESC + "(t" + N(3) + N(0) + N(2) + N(3) + N(0) + ESC + "t" + N(2) + "\x9b\xd5", U"ø\u0131|"},     // PC850
        {ESC + "(t" + N(3) + N(0) + N(3) + N(7) + N(0) + ESC + "t" + N(3) + "\x84\x8c", U"ãÔ|"},          // PC860
        {ESC + "(t" + N(3) + N(0) + N(2) + N(8) + N(0) + ESC + "t" + N(2) + "\x84\x8d", U"Â‗|"},           // PC863
        {ESC + "(t" + N(3) + N(0) + N(3) + N(9) + N(0) + ESC + "t" + N(3) + "\x9b\xaf", U"ø¤|"},           // PC865
        {ESC + "t" + N(2) + "\xc4\xb3", U"─│|"},                                                           // PC437 unassigned
        {ESC + "(^" + N(3) + N(0) + "\x01" "A\x0d", U"☺A♪|"},                                                 // printed as characters
    };
    for (const Case& c : cases) {
        const Printed printed = PrintInModelUnits(c.bytes, Lq());
        ASSERT_EQ(1u, printed.pages.size()) << c.bytes;
        EXPECT_EQ(c.text, PageText(printed.pages[0])) << c.bytes;
        EXPECT_TRUE(printed.warnings.empty()) << c.bytes;
    }
}

// The cells of a page's dots of one ink.
std::int64_t Cells(const Page& page, InkColor color)
{
    // CellSet counts as 0 or 1. The sum runs over all of the page's rasters of that ink, so a spot
    // inked in two of them would count twice.
    std::int64_t n = 0;
    for (const DotRaster& r : page.dots)
        if (r.color == color)
            for (std::int32_t row = 0; row < r.rows; ++row)
                for (std::int32_t c = 0; c < r.columns; ++c) n += CellSet(r, c, row);
    return n;
}

// The top-left corner of a raster's inked cells, in the page's units.
std::pair<std::int64_t, std::int64_t> InkCorner(const DotRaster& r)
{
    // Both start one past the last cell, so a raster with no ink gives its far corner. The least
    // column and the least row are found separately and may come from different cells: ink at (3,
    // 0) and (0, 2) gives (0, 0).
    std::int32_t column = r.columns, row = r.rows;
    for (std::int32_t y = 0; y < r.rows; ++y)
        for (std::int32_t c = 0; c < r.columns; ++c)
            if (CellSet(r, c, y)) column = std::min(column, c), row = std::min(row, y);
    return {r.left + std::int64_t(column) * r.cellWidth, r.top + std::int64_t(row) * r.cellHeight};
}

TEST(EscP2, RasterRowsInEveryForm)
{
    struct Case {
        std::string bytes;
        InkColor color;
        std::int64_t cells;
        std::int32_t cellWidth, cellHeight;
    };
    // Packed bytes: a count above 128 repeats the next byte 257 - count times, so 0xFE gives 3; a
    // count below 128 is followed by count + 1 plain bytes, so 1 gives 2. Together they fill the 5
    // bytes of a 40-dot row.
    const std::string rle = N(0xFE) + N(0xFF) + N(1) + N(0x0F) + N(0xF0);  // 3 x FF, then 0F F0
    // 1440 x 720 dpi.
    const std::string rasterUnit = ESC + "(D" + N(4) + N(0) + N(0x40) + N(0x38) + N(20) + N(10);
    // ESC . gives its spacings in 1/3600 in, so 10 is 1/360 in and 5 is 1/720 in, and its width in
    // dots. The first case has 12 dots a row: FF F0 inks 12, and 80 10 inks the first and last, 14
    // in all. In the third, 0xFB asks for 6 bytes where the row holds 2, leaving 16 dots, and the
    // next row adds 2. ESC i gives its width in bytes and takes its spacing from ESC ( D: 20/14400
    // is 1/720 in down and 10/14400 is 1/1440 in across. With 2 bits a dot, any value but 0 inks
    // one cell.
    const Case cases[] = {
        {ESC + "." + N(0) + N(10) + N(10) + N(2) + N(12) + N(0) + "\xff\xf0\x80\x10", InkColor::Black, 14, X / 360, Y / 360},
        {ESC + "r" + N(2) + ESC + "." + N(1) + N(5) + N(5) + N(1) + N(40) + N(0) + rle, InkColor::Cyan, 32, X / 720, Y / 720},
        // A repeat that overruns its row is clipped to it: the second row is its own.
        {ESC + "." + N(1) + N(10) + N(10) + N(2) + N(16) + N(0) + N(0xFB) + N(0xFF) + N(1) + N(0x80) + N(0x01), InkColor::Black,
         16 + 2, X / 360, Y / 360},
        {graphics + rasterUnit + ESC + "i" + N(1) + N(0) + N(1) + N(1) + N(0) + N(2) + N(0) + "\xf0\x0f", InkColor::Magenta, 8,
         X / 1440, Y / 720},
        {graphics + rasterUnit + ESC + "i" + N(0x12) + N(1) + N(2) + N(2) + N(0) + N(1) + N(0) + N(1) + "\x40\x03",
         InkColor::Cyan, 2, X / 1440, Y / 720},  // 2 bits a dot: 01 .. .. ..  .. .. .. 11
        {graphics + rasterUnit + ESC + "i" + N(4) + N(0) + N(1) + N(1) + N(0) + N(1) + N(0) + "\xff", InkColor::Yellow, 8,
         X / 1440, Y / 720},
        {ESC + "(r" + N(2) + N(0) + N(1) + N(1) + ESC + "." + N(0) + N(10) + N(10) + N(1) + N(8) + N(0) + "\x81",
         InkColor::Magenta, 2, X / 360, Y / 360},
        // A row across the sheet's right edge: the dots past it are left out, mid-byte.
        {ESC + "." + N(0) + N(10) + N(10) + N(1) + N(0xB8) + N(0x0B) + std::string(375, '\xff'), InkColor::Black,
         (Lq().sheetWidth - homeLeft) / (X / 360), X / 360, Y / 360},
        // TIFF: XFER of 2 packed bytes (3 x FF), MOVY one line, COLR cyan, XFER 2 literal bytes, EXIT.
        {ESC + "." + N(2) + N(10) + N(10) + N(1) + N(0) + N(0) + N(0x22) + N(0xFE) + N(0xFF) + N(0x61) + N(0x82) +
             N(0x23) + N(1) + N(0x01) + N(0x80) + N(0xE3) + "\r",
         InkColor::Black, 24, X / 360, Y / 360},
    };
    for (const Case& c : cases) {
        const Printed printed = PrintInModelUnits(c.bytes, Lq());
        ASSERT_EQ(1u, printed.pages.size()) << c.bytes;
        // The message is built only if the expectation fails, so front() is called only when there
        // is a warning to show.
        EXPECT_TRUE(printed.warnings.empty()) << c.bytes << " " << printed.warnings.front().text;
        EXPECT_EQ(c.cells, Cells(printed.pages[0], c.color)) << c.bytes;
        ASSERT_FALSE(printed.pages[0].dots.empty()) << c.bytes;
        const DotRaster& r = printed.pages[0].dots[0];
        EXPECT_EQ(c.cellWidth, r.cellWidth) << c.bytes;
        EXPECT_EQ(c.cellHeight, r.cellHeight) << c.bytes;
        // The first row and the first column of each image hold ink, so the inked corner must be
        // the head's home, with no baseline drop added.
        EXPECT_EQ((std::pair<std::int64_t, std::int64_t>(homeLeft, homeTop)), InkCorner(r)) << c.bytes;
        EXPECT_TRUE(PageText(printed.pages[0]).empty()) << c.bytes;
    }
}

TEST(EscP2, ARowMovesTheHeadAcrossAndTextFollowsIt)
{
    const Printed printed = PrintInModelUnits(ESC + "." + N(0) + N(10) + N(10) + N(1) + N(16) + N(0) + "\xff\xff" + "X", Lq());
    // The head moves by the row's width, 16 dots of 1/360 in, with no carriage return or line feed
    // needed before the text.
    EXPECT_EQ(homeLeft + 16 * X / 360, Find(printed, U'X').at(0).x);
}

TEST(EscP2, SetUpRemoteModeAndJobLinesPrintNothing)
{
    // The X at the end shows that each command's length was honoured: a miscount would print some
    // of the parameters, such as the eight z bytes of ESC ( S, as text. Remote mode has its own
    // two-letter commands with lengths, and ESC and three zero bytes end it. The leading zeros are
    // built by count because a plain literal would end at the first one.
    const std::string stream = std::string(3, '\0') + ESC + N(1) + "@EJL 1284.4\n@EJL     \n" + ESC + "@" + ESC + "(R" +
                               N(8) + N(0) + N(0) + "REMOTE1" + "PM" + N(2) + N(0) + N(0) + N(0) + "SN" + N(3) + N(0) +
                               N(0) + N(0) + N(1) + ESC + N(0) + N(0) + N(0) + graphics + ESC + "(i" + N(1) + N(0) + N(1) +
                               ESC + "(e" + N(2) + N(0) + N(0) + N(3) + ESC + "(K" + N(2) + N(0) + N(0) + N(2) + ESC +
                               "(S" + N(8) + N(0) + std::string(8, 'z') + ESC + "U" + N(0) + ESC + "(m" + N(1) + N(0) +
                               N(1) + "X";
    const Printed printed = PrintInModelUnits(stream, Lq());
    ASSERT_EQ(1u, printed.pages.size());
    EXPECT_EQ(U"X|", PageText(printed.pages[0]));
    EXPECT_TRUE(printed.warnings.empty()) << printed.warnings.front().text;
}

TEST(EscP2, BadInputIsDroppedOrIgnoredWithAWarning)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> warnings;
    };
    // The first image needs 2 rows of 2 bytes and gets 3 bytes; the second's count of 5 promises 6
    // plain bytes and one follows. In ESC ( D a spacing of 1 with a unit of 1 would be a whole
    // inch between dots. 0xFF 0x7F is 32767 units, about 91 in at 1/360 in, far below the page.
    const Case cases[] = {
        {ESC + "." + N(0) + N(10) + N(10) + N(2) + N(16) + N(0) + "\xff\xff\xff", {"ESC . cut off by the end of the input, dropped"}},
        {graphics + ESC + "i" + N(0) + N(1) + N(1) + N(4) + N(0) + N(1) + N(0) + N(0x05) + "\xff",
         {"ESC i cut off by the end of the input, dropped"}},
        {ESC + "(U" + N(5) + N(0) + N(1) + N(1) + N(1) + N(0) + N(0), {"ESC ( U unit of 0 ignored"}},
        {ESC + "(D" + N(4) + N(0) + N(0) + N(0) + N(1) + N(1), {"ESC ( D raster unit of 0 ignored"}},
        {ESC + "(D" + N(4) + N(0) + N(1) + N(0) + N(1) + N(1), {"ESC ( D spacing out of range, ignored"}},
        {ESC + "(R" + N(8) + N(0) + N(0) + "REMOTE1" + "PM" + N(2) + N(0), {"ESC ( cut off by the end of the input, dropped"}},
        {ESC + "(V" + N(2), {"ESC ( cut off by the end of the input, dropped"}},
        {ESC + "(v" + N(4) + N(0) + N(0) + N(0) + N(0) + N(0x10), {"ESC ( v past the end of the page, ignored"}},
        {ESC + "(V" + N(2) + N(0) + N(0xFF) + N(0x7F), {"ESC ( V past the end of the page, ignored"}},
    };
    for (const Case& c : cases) {
        // The X comes first so that there is a page to look at and so that text printed before the
        // bad command is seen to survive it.
        const Printed printed = PrintInModelUnits("X" + c.bytes, Lq());
        ASSERT_EQ(1u, printed.pages.size()) << c.bytes;
        EXPECT_EQ(U"X|", PageText(printed.pages[0])) << c.bytes;
        // An image cut short leaves no dots at all, not even those of a first row that arrived
        // whole.
        EXPECT_TRUE(printed.pages[0].dots.empty()) << c.bytes;
        std::vector<std::string> warnings;
        for (const PrinterWarning& w : printed.warnings) warnings.push_back(w.text);
        // The whole lists are compared, so a second warning for the same fault would fail as well.
        EXPECT_EQ(c.warnings, warnings) << c.bytes;
    }
}

// Rows further below the head than its nozzles reach (2 in) are left out.
TEST(EscP2, RasterRowsFarBelowTheHeadAreLeftOut)
{
    std::string rows;
    for (int i = 0; i < 255; ++i) rows += N(0xFF);
    const Printed printed = PrintInModelUnits(ESC + "." + N(0) + N(255) + N(10) + N(255) + N(8) + N(0) + rows + "X", Lq());
    ASSERT_EQ(1u, printed.pages.size());
    // Row k lies k * 255/3600 in down and 2 in is 7200/3600, so the rows kept are 7200/255 rounded
    // up: 29, the last at 7140. With 8 dots each that makes 232.
    EXPECT_EQ(8 * ((2 * 3600 + 254) / 255), Cells(printed.pages[0], InkColor::Black));
    // One warning stands for all 226 rows left out, and the X after them shows that their bytes
    // were still read as image data.
    ASSERT_EQ(1u, printed.warnings.size());
    EXPECT_EQ("raster rows more than 2 in below the head left out", printed.warnings[0].text);
    EXPECT_EQ(U"X|", PageText(printed.pages[0]));
}

TEST(EscP2, StreamsOfOtherPrinterLanguagesAreNamedOnce)
{
    struct Case {
        std::string bytes;
        std::string language;
    };
    const Case cases[] = {
        {"%!PS-Adobe-3.0\n/x 1 def\n%!", "PostScript"},
        {"%PDF-1.4\n", "PDF"},
        {ESC + "E" + ESC + "&l0O" + ESC + "*r1A", "PCL"},
        {"AB" + ESC + "*r1A" + ESC + "*b2W", "PCL"},
        {ESC + "%-12345X@PJL\n", "PJL"},
    };
    for (const Case& c : cases) {
        const Printed printed = PrintInModelUnits(c.bytes);
        std::vector<std::string> foreign;
        // Only the warnings that name a language are kept, since the rest of such a stream may
        // raise others. Comparing with a list of one then checks both the name and that it came
        // once, even where %! appears twice.
        for (const PrinterWarning& w : printed.warnings)
            if (w.text.find("looks like") != std::string::npos) foreign.push_back(w.text);
        EXPECT_EQ(std::vector<std::string>{"the input looks like " + c.language + ", not an ESC/P printer stream"}, foreign)
            << c.bytes;
    }
}

TEST(EscP2, TheirCommandsTellTheFamily)
{
    // ESC . stops after two of its parameters here, so the family has to be told from the start of
    // a command, without its data.
    const std::string signs[] = {graphics, ESC + "." + N(1) + N(10), units1440, ESC + "(U" + N(1) + N(0) + N(10)};
    for (const std::string& sign : signs) {
        const std::string stream = "text\r\n" + sign;
        // The signs hold zero bytes, so the length is passed along with the pointer.
        EXPECT_EQ(PrinterFamily::TwentyFourPin, DetectFamily(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()))
            << sign;
    }
}

// Three bands of 8-dot images fed by ESC J 24 (24/180 in, the band's
// height at 1/60 in a pin) print solid on a 24-pin printer.
TEST(EscP2, EightDotBandsOnATwentyFourPinPrinterAreSolid)
{
    std::string stream;
    // ESC K fires 8 pins 1/60 in apart, making a band 8/60 in high, the same as the 24/180 in that
    // ESC J feeds. The carriage return puts each band under the one before.
    for (int band = 0; band < 3; ++band) stream += ESC + "K" + N(4) + N(0) + std::string(4, '\xff') + "\r" + ESC + "J" + N(24);
    const Printed printed = PrintInModelUnits(stream, Lq());
    ASSERT_EQ(1u, printed.pages.size());
    const std::vector<Box> dots = DotBoxes(printed.pages[0]);
    ASSERT_FALSE(dots.empty());
    std::int64_t top = dots[0].y, bottom = top;
    for (const Box& b : dots) {
        // Each box must start where the last one ended, which checks for gaps and overlaps alike.
        // It relies on DotBoxes giving one box across the four columns, from the top down; the
        // first box passes by construction.
        EXPECT_EQ(bottom, b.y) << "no blank row";
        bottom = b.y + b.height;
    }
    EXPECT_EQ(top, homeTop);
    // Three bands of 8 rows at 1/60 in come to 24/60 in, so a band that was lost or laid over
    // another would show here.
    EXPECT_EQ(bottom, homeTop + 3 * 8 * Y / 60);
}
}  // namespace
