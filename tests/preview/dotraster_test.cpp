// The dot raster: dots copied a word at a time onto grids that divide
// theirs land on the same units as one cell at a time would put them; dots
// on other grids go to the nearest cells; a sheet holds its dots within its
// budget.
#include <gtest/gtest.h>

#include <random>

#include "dotraster.h"
#include "page.h"
#include "sheets.h"
#include "testunits.h"

namespace {
// Whether the raster inks the unit square at (x, y).
bool Covers(const DotRaster& r, std::int64_t x, std::int64_t y)
{
    if (r.cellWidth <= 0 || x < r.left || y < r.top) return false;
    const std::int64_t column = (x - r.left) / r.cellWidth, row = (y - r.top) / r.cellHeight;
    return column < r.columns && row < r.rows && CellSet(r, std::int32_t(column), std::int32_t(row));
}

// The units of area where result inks otherwise than a and b together do,
// those two moved down by down.
int WrongUnits(const DotRaster& result, const DotRaster& a, const DotRaster& b, const UnitArea& area,
               std::int64_t down = 0)
{
    int wrong = 0;
    for (std::int64_t y = area.top; y < area.bottom; ++y)
        for (std::int64_t x = area.left; x < area.right; ++x)
            wrong += Covers(result, x, y) != (Covers(a, x, y + down) || Covers(b, x, y + down));
    return wrong;
}

// A raster of random dots, in runs long and short.
DotRaster Pattern(std::int64_t left, std::int64_t top, std::int32_t cellWidth, std::int32_t cellHeight,
                  std::int32_t columns, std::int32_t rows, std::uint32_t seed)
{
    DotRaster r = BlankRaster(InkColor::Black, left, top, cellWidth, cellHeight, columns, rows);
    std::mt19937 random(seed);
    for (std::int32_t row = 0; row < rows; ++row) {
        bool on = false;
        for (std::int32_t column = 0; column < columns; ++column) {
            if (random() % (on ? 6 : 3) == 0) on = !on;
            if (on) SetCell(r, column, row);
        }
    }
    return r;
}

struct Grid {
    std::int64_t left, top;
    std::int32_t cellWidth, cellHeight;
};

struct CopyCase {
    const char* name;
    Grid target;   // the grid a first dot gives the target
    Grid source;
    std::int32_t columns, rows;
    std::int32_t down = 1;  // the model's units down a unit of the case: the printers' own steps in test units
};

// The grid with its units down scaled by the case's.
Grid Scaled(const Grid& g, std::int32_t down) { return {g.left, g.top * down, g.cellWidth, g.cellHeight * down}; }

// Sources on the target's grid or on multiples of it, at every bit offset
// in a word, left of and above the clip, across its right and bottom edges.
const CopyCase onGrid[] = {
    {"same grid", {0, 0, 3, 5}, {30, 10, 3, 5}, 70, 9},
    {"same grid, a word's last bit", {0, 0, 1, 2}, {31, 0, 1, 2}, 130, 3},
    {"same grid, left of and above the clip", {7, 4, 2, 2}, {-41, -6, 2, 2}, 90, 8},
    {"twice as wide", {0, 0, 3, 5}, {9, 5, 6, 5}, 40, 4},
    {"three times both ways", {1, 2, 2, 2}, {5, 8, 6, 6}, 37, 5},
    {"five and eight times", {0, 0, 1, 1}, {3, 3, 5, 8}, 45, 6},
    {"eight times, across the right edge", {0, 0, 1, 3}, {250, 0, 8, 3}, 40, 2},
    {"nine times: cell by cell", {0, 0, 1, 1}, {-4, 1, 9, 2}, 30, 3},
    {"forty times: wider than a word", {2, 0, 1, 1}, {-38, 0, 40, 1}, 9, 4},
    {"a 9-pin image on its third-of-a-pin rows", {0, 0, 3, 15}, {6, 10, 3, 15}, 50, 8, testScaleY},
    {"across the bottom edge", {0, 0, 2, 3}, {0, 189, 2, 3}, 80, 9},
};

constexpr UnitArea clip{0, 0, 300, 200};

TEST(DotRaster, DotsOnAMultipleOfTheGridLandOnTheirExactUnits)
{
    for (const CopyCase& c : onGrid) {
        SCOPED_TRACE(c.name);
        const Grid t = Scaled(c.target, c.down), g = Scaled(c.source, c.down);
        const UnitArea area{clip.left, clip.top * c.down, clip.right, clip.bottom * c.down};
        DotRaster seed = BlankRaster(InkColor::Black, t.left, t.top, t.cellWidth, t.cellHeight, 1, 1);
        SetCell(seed, 0, 0);
        DotRaster target;
        ASSERT_TRUE(AddDots(target, seed, 0, area, std::int64_t(1) << 24));
        const DotRaster source =
            Pattern(g.left, g.top, g.cellWidth, g.cellHeight, c.columns, c.rows, std::uint32_t(c.columns * 7 + c.rows));
        const std::int32_t width = target.cellWidth, height = target.cellHeight;
        EXPECT_TRUE(AddDots(target, source, 0, area, std::int64_t(1) << 24));
        EXPECT_EQ(width, target.cellWidth);
        EXPECT_EQ(height, target.cellHeight);
        EXPECT_EQ(0, WrongUnits(target, seed, source, area));
    }
}

// A 9-pin row that starts above the sheet and reaches onto it: the grid of
// thirds it starts holds no cell wholly above the sheet, and its dots on
// the sheet land on their units.
TEST(DotRaster, AFirstRowAboveTheSheetHoldsNoCellOffIt)
{
    const UnitArea area{0, 0, 300, 40 * testScaleY};
    DotRaster row = BlankRaster(InkColor::Black, 0, -10 * testScaleY, 3, 15 * testScaleY, 20, 1);
    for (std::int32_t c = 0; c < 20; c += 3) SetCell(row, c, 0);
    DotRaster target;
    ASSERT_TRUE(AddDots(target, row, 0, area, std::int64_t(1) << 24));
    EXPECT_EQ(5 * testScaleY, target.cellHeight);
    EXPECT_GT(target.top + target.cellHeight, area.top);
    EXPECT_EQ(0, WrongUnits(target, row, DotRaster{}, area));
}

// Two dots, at the first and last cell of a source on a multiple of the
// grid, for every start in a word and every length to past two words: the
// word reads and masks at both ends of a row.
TEST(DotRaster, TheEndsOfEveryRowLandOnTheirUnits)
{
    const UnitArea strip{0, 0, 400, 2};
    for (std::int32_t factor : {1, 2, 3, 9})
        for (std::int32_t first = 0; first < 32; ++first)
            for (std::int32_t length = 1; length <= 70; ++length) {
                DotRaster seed = BlankRaster(InkColor::Black, 0, 0, 1, 1, 1, 1);
                SetCell(seed, 0, 0);
                DotRaster target;
                ASSERT_TRUE(AddDots(target, seed, 0, strip, std::int64_t(1) << 20));
                ASSERT_EQ(1, target.cellWidth);
                DotRaster source = BlankRaster(InkColor::Black, 5, 0, factor, 1, first + length, 1);
                SetCell(source, first, 0);
                SetCell(source, first + length - 1, 0);
                ASSERT_TRUE(AddDots(target, source, 0, strip, std::int64_t(1) << 20));
                ASSERT_EQ(0, WrongUnits(target, seed, source, strip)) << factor << " " << first << " " << length;
            }
}

// A target made elsewhere, narrower than the clip (a line's one image): the
// dots added beside it are kept all the same.
TEST(DotRaster, ATargetMadeElsewhereTakesDotsBesideIt)
{
    DotRaster target = Pattern(60, 30, 2, 6, 20, 4, 1);
    const DotRaster first = target;
    const DotRaster beside = Pattern(2, 36, 2, 6, 140, 3, 2);
    EXPECT_TRUE(AddDots(target, beside, 0, clip, std::int64_t(1) << 24));
    EXPECT_EQ(0, WrongUnits(target, first, beside, clip));
}

// Grids that divide neither way: the target is refined to hold them
// exactly, or, with no room for a finer grid, each dot goes to the cells
// its span rounds to, as one cell at a time would put it.
struct NearestCase {
    const char* name;
    Grid target;
    Grid source;
};

const NearestCase offGrid[] = {
    {"three on two", {0, 0, 2, 2}, {1, 0, 3, 2}},
    {"five on three, both ways", {0, 0, 3, 3}, {2, 1, 5, 5}},
    {"half a cell off", {0, 0, 4, 6}, {2, 3, 4, 6}},
    {"finer than the target", {0, 0, 6, 6}, {1, 2, 2, 3}},
};

TEST(DotRaster, DotsOffTheGridAreRefinedOrGoToTheNearestCells)
{
    for (const NearestCase& c : offGrid) {
        SCOPED_TRACE(c.name);
        // A target that holds the clip's rows, with a dot at its top and bottom.
        DotRaster ends = BlankRaster(InkColor::Black, c.target.left, c.target.top, c.target.cellWidth,
                                     c.target.cellHeight, 1, clip.bottom / c.target.cellHeight);
        SetCell(ends, 0, 0);
        SetCell(ends, 0, ends.rows - 1);
        const DotRaster source = Pattern(c.source.left, c.source.top, c.source.cellWidth, c.source.cellHeight,
                                         280 / c.source.cellWidth, 180 / c.source.cellHeight, 11);

        DotRaster roomy;
        ASSERT_TRUE(AddDots(roomy, ends, 0, clip, std::int64_t(1) << 24));
        EXPECT_TRUE(AddDots(roomy, source, 0, clip, std::int64_t(1) << 24));
        EXPECT_EQ(0, WrongUnits(roomy, ends, source, clip));

        DotRaster tight;
        ASSERT_TRUE(AddDots(tight, ends, 0, clip, std::int64_t(1) << 24));
        const DotRaster before = tight;
        EXPECT_FALSE(AddDots(tight, source, 0, clip, CellsHeld(tight)));
        ASSERT_EQ(before.cellWidth, tight.cellWidth);
        ASSERT_EQ(before.cellHeight, tight.cellHeight);
        ASSERT_EQ(before.left, tight.left);
        ASSERT_EQ(before.top, tight.top);
        DotRaster expected = before;
        for (std::int32_t row = 0; row < source.rows; ++row) {
            const std::int64_t y = source.top + std::int64_t(row) * source.cellHeight;
            const CellSpan rows = CellsCovering(y, y + source.cellHeight, expected.top, expected.cellHeight);
            for (std::int32_t column = 0; column < source.columns; ++column) {
                if (!CellSet(source, column, row)) continue;
                const std::int64_t x = source.left + std::int64_t(column) * source.cellWidth;
                const CellSpan columns = CellsCovering(x, x + source.cellWidth, expected.left, expected.cellWidth);
                for (std::int64_t r = std::max<std::int64_t>(rows.first, 0); r < std::min<std::int64_t>(rows.end, expected.rows); ++r)
                    for (std::int64_t k = std::max<std::int64_t>(columns.first, 0);
                         k < std::min<std::int64_t>(columns.end, expected.columns); ++k)
                        SetCell(expected, std::int32_t(k), std::int32_t(r));
            }
        }
        EXPECT_EQ(expected.words, tight.words);
    }
}

// A raster across a perforation: on each sheet its part, at its exact
// units in that sheet's own, with the sheet's edges cutting it.
TEST(DotRaster, DotsAcrossAPerforationLandOnBothSheetsExactly)
{
    Strip strip;
    strip.sheetWidth = 300;
    strip.sheetHeight = 200;
    const DotRaster first = Pattern(-5, 150, 3, 5, 110, 30, 3);    // rows 150..300, past both side edges
    const DotRaster second = Pattern(1, 155, 3, 15, 90, 6, 4);     // a third of its row below the first's
    EXPECT_TRUE(PlaceDots(strip, first));
    EXPECT_TRUE(PlaceDots(strip, second));
    std::vector<Page> sheets;
    HandOnAllSheets(strip, [&](const Page& page) { sheets.push_back(page); });
    ASSERT_EQ(2u, sheets.size());
    for (std::size_t k = 0; k < sheets.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(1u, sheets[k].dots.size());
        const DotRaster& r = sheets[k].dots[0];
        EXPECT_LE(r.left + std::int64_t(r.columns - 1) * r.cellWidth, strip.sheetWidth);
        EXPECT_EQ(0, WrongUnits(r, first, second, {0, 0, strip.sheetWidth, strip.sheetHeight},
                                std::int64_t(k) * strip.sheetHeight));
    }
}
}  // namespace

namespace {
// A letter sheet of four inks at 1440 x 720 dpi (or the finest grid the
// units hold), printed as a raster printer prints it, 24 rows per pass: every
// dot kept exactly, and the sheet never holds more than its own rows.
TEST(DotRaster, ADenseSheetOfFourInksKeepsEveryDotWithinItsBudget)
{
    const std::int32_t cellWidth = std::max(1, UnitsPerInchX / 1440), cellHeight = std::max(1, UnitsPerInchY / 720);
    Strip strip;
    strip.sheetWidth = 8 * UnitsPerInchX + UnitsPerInchX / 2;
    strip.sheetHeight = 11 * UnitsPerInchY;
    const std::int32_t columns = strip.sheetWidth / cellWidth, rows = strip.sheetHeight / cellHeight;
    const std::int64_t sheetCells = std::int64_t((columns + 31) / 32) * 32 * rows;
    const InkColor inks[] = {InkColor::Black, InkColor::Cyan, InkColor::Magenta, InkColor::Yellow};
    constexpr std::int32_t passRows = 24;
    std::int64_t peak = 0;
    bool exact = true;
    for (std::int32_t top = 0; top < rows; top += passRows) {
        for (std::size_t ink = 0; ink < 4; ++ink) {
            DotRaster pass = BlankRaster(inks[ink], 0, std::int64_t(top) * cellHeight, cellWidth, cellHeight, columns,
                                         std::min(passRows, rows - top));
            for (std::size_t w = 0; w < pass.words.size(); ++w)
                pass.words[w] = 0x9249'2492u >> ((w / std::size_t(pass.wordsPerRow) + ink) % 3);
            exact = PlaceDots(strip, pass) && exact;
        }
        std::int64_t held = 0;
        for (const auto& [index, page] : strip.pending)
            for (const DotRaster& r : page.dots) held += CellsHeld(r);
        peak = std::max(peak, held);
    }
    EXPECT_TRUE(exact);
    EXPECT_EQ(4 * sheetCells, peak);
    EXPECT_LE(peak, mostDotCells);
    std::vector<Page> sheets;
    HandOnAllSheets(strip, [&](const Page& page) { sheets.push_back(page); });
    ASSERT_EQ(1u, sheets.size());
    ASSERT_EQ(4u, sheets[0].dots.size());
    for (std::size_t ink = 0; ink < 4; ++ink) {
        const DotRaster& r = sheets[0].dots[ink];
        EXPECT_EQ(inks[ink], r.color);
        ASSERT_EQ(cellWidth, r.cellWidth);
        ASSERT_EQ(cellHeight, r.cellHeight);
        ASSERT_EQ(rows, r.rows);
        for (std::int32_t row : {0, 1, 2, rows / 2, rows - 1})
            for (std::int32_t column : {0, 1, 2, 31, 32, columns - 1})
                EXPECT_EQ((0x9249'2492u >> ((row + ink) % 3)) >> (column % 32) & 1u, CellSet(r, column, row) ? 1u : 0u)
                    << ink << ": " << column << "," << row;
    }
}
}  // namespace
