#pragma once
// Dots of one ink as a 1-bit raster on an exact grid: a dot sets its cells,
// however many passes print it, and the raster's size depends on its grid
// and its area, never on how many dots it holds.
#include <cstdint>
#include <vector>

#include "inkcolor.h"

// Cell (column, row) covers x from left + column * cellWidth, y from
// top + row * cellHeight, in the page's units (page.h). Each row is
// wordsPerRow 32-bit words; cell c of a row is bit c % 32 (the lowest first)
// of word c / 32, the layout of a 1-bit picture row. A sheet's raster spans
// the sheet's width and holds only the rows from its first dots to its last.
struct DotRaster {
    InkColor color = InkColor::Black;
    std::int64_t left = 0, top = 0;
    std::int32_t cellWidth = 0, cellHeight = 0;  // 0 while nothing is set
    std::int32_t columns = 0, rows = 0;
    std::int32_t wordsPerRow = 0;
    std::vector<std::uint32_t> words;
};

// An area in the page's units, end exclusive.
struct UnitArea {
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
};

// The cells [first, end) of a grid that a span of units covers: exact when
// the span lies on the grid's lines, else rounded to the nearest lines and
// at least one cell, so that no dot is lost.
struct CellSpan {
    std::int64_t first = 0, end = 0;
};
CellSpan CellsCovering(std::int64_t from, std::int64_t to, std::int64_t origin, std::int64_t cell);

// An empty raster of the given grid and size, all cells clear.
DotRaster BlankRaster(InkColor color, std::int64_t left, std::int64_t top, std::int32_t cellWidth,
                      std::int32_t cellHeight, std::int32_t columns, std::int32_t rows);
inline bool CellSet(const DotRaster& r, std::int32_t column, std::int32_t row)
{
    return r.words[std::size_t(row) * std::size_t(r.wordsPerRow) + std::size_t(column / 32)] >> (column % 32) & 1u;
}
void SetCell(DotRaster& r, std::int32_t column, std::int32_t row);

// The cells a raster holds, by whole words; what a budget of cells counts.
std::int64_t CellsHeld(const DotRaster& r);

// Sets every dot of source, moved down by down, in target, within clip.
// An empty target takes a grid that holds them and the passes a driver
// interleaves with them; else target's grid is refined to hold them
// exactly. The cells target holds stay within mostCells: past that its grid
// is made coarser and dots go to its nearest cells, and the result is false.
// Dots on the target's grid, or on an integer multiple of it, are copied a
// word at a time.
bool AddDots(DotRaster& target, const DotRaster& source, std::int64_t down, const UnitArea& clip,
             std::int64_t mostCells);
