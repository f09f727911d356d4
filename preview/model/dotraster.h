#pragma once
// Dots of one ink as a 1-bit raster on an exact grid: a dot sets its cells,
// however many passes print it, and the raster's size depends on its grid
// and its area, never on how many dots it holds.
#include <cstdint>
#include <vector>

#include "inkcolor.h"

// Cell (column, row) covers x from left + column * cellWidth, y from
// top + row * cellHeight, in the page's units (1/720 in across, 1/1080 in
// down). Each row is wordsPerRow 32-bit words; cell c of a row is bit c % 32
// (the lowest first) of word c / 32, the layout of a 1-bit picture row.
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

// The cells a raster on grids refined down to (cellWidth, cellHeight)
// across area takes; what a budget of cells is counted in.
std::int64_t CellsOver(const UnitArea& area, std::int32_t cellWidth, std::int32_t cellHeight);

// Sets every dot of source, moved down by down, in target, within clip.
// Target's grid is refined to hold them exactly while its cells across clip
// stay within mostCells; past that they go to its nearest cells, and the
// result is false.
bool AddDots(DotRaster& target, const DotRaster& source, std::int64_t down, const UnitArea& clip,
             std::int64_t mostCells);
