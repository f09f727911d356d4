#include "dotraster.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "division.h"

namespace {
std::uint32_t* Row(DotRaster& r, std::int64_t row) { return r.words.data() + row * r.wordsPerRow; }
const std::uint32_t* Row(const DotRaster& r, std::int64_t row) { return r.words.data() + row * r.wordsPerRow; }

void SetCells(std::uint32_t* row, std::int64_t first, std::int64_t end)
{
    while (first < end) {
        const std::int64_t word = first / 32, bit = first % 32;
        const std::int64_t count = std::min<std::int64_t>(32 - bit, end - first);
        const std::uint32_t mask = count == 32 ? ~0u : ((1u << count) - 1u) << bit;
        row[word] |= mask;
        first += count;
    }
}

// The first cell from `from` (before end) that is set, or clear; end when none.
std::int64_t NextCell(const std::uint32_t* row, std::int64_t from, std::int64_t end, bool set)
{
    while (from < end) {
        std::uint32_t word = row[from / 32];
        if (!set) word = ~word;
        word >>= from % 32;
        if (word) return std::min(end, from + std::countr_zero(word));
        from = (from / 32 + 1) * 32;
    }
    return end;
}

// The source's cells [columns) x [rows) within which any dot is set, inside
// its cells that meet clip; empty when none is.
struct CellWindow {
    std::int64_t column = 0, columnEnd = 0, row = 0, rowEnd = 0;
    bool Empty() const { return column >= columnEnd || row >= rowEnd; }
};

CellWindow InkedCells(const DotRaster& source, std::int64_t top, const UnitArea& clip)
{
    CellWindow w;
    w.column = std::max<std::int64_t>(0, FloorDiv(clip.left - source.left, source.cellWidth));
    w.columnEnd = std::min<std::int64_t>(source.columns, CeilDiv(clip.right - source.left, source.cellWidth));
    const std::int64_t firstRow = std::max<std::int64_t>(0, FloorDiv(clip.top - top, source.cellHeight));
    const std::int64_t endRow = std::min<std::int64_t>(source.rows, CeilDiv(clip.bottom - top, source.cellHeight));
    std::int64_t left = w.columnEnd, right = w.column;
    w.row = endRow;
    w.rowEnd = firstRow;
    for (std::int64_t row = firstRow; row < endRow; ++row) {
        const std::uint32_t* cells = Row(source, row);
        const std::int64_t first = NextCell(cells, w.column, w.columnEnd, true);
        if (first == w.columnEnd) continue;
        std::int64_t last = w.columnEnd - 1;
        while (!CellSet(source, std::int32_t(last), std::int32_t(row))) --last;
        left = std::min(left, first);
        right = std::max(right, last + 1);
        w.row = std::min(w.row, row);
        w.rowEnd = row + 1;
    }
    w.column = left;
    w.columnEnd = right;
    return w;
}

// The target's cells that meet clip, in its own numbering.
CellWindow ClipCells(const DotRaster& target, const UnitArea& clip)
{
    return {FloorDiv(clip.left - target.left, target.cellWidth), CeilDiv(clip.right - target.left, target.cellWidth),
            FloorDiv(clip.top - target.top, target.cellHeight), CeilDiv(clip.bottom - target.top, target.cellHeight)};
}

// Source column c (or row) as cells of the target's grid.
CellSpan ColumnSpan(const DotRaster& source, const DotRaster& target, std::int64_t c)
{
    const std::int64_t x = source.left + c * source.cellWidth;
    return CellsCovering(x, x + source.cellWidth, target.left, target.cellWidth);
}

CellSpan RowSpan(const DotRaster& source, std::int64_t top, const DotRaster& target, std::int64_t r)
{
    const std::int64_t y = top + r * source.cellHeight;
    return CellsCovering(y, y + source.cellHeight, target.top, target.cellHeight);
}

// Sets the source's cells of window in the target, which holds them (bar
// those outside its cells `within`).
void CopyCells(DotRaster& target, const DotRaster& source, std::int64_t top, const CellWindow& window,
               const CellWindow& within)
{
    const std::int64_t minColumn = std::max<std::int64_t>(within.column, 0);
    const std::int64_t endColumn = std::min<std::int64_t>(within.columnEnd, target.columns);
    for (std::int64_t r = window.row; r < window.rowEnd; ++r) {
        const CellSpan rows = RowSpan(source, top, target, r);
        const std::int64_t firstRow = std::max({rows.first, within.row, std::int64_t(0)});
        const std::int64_t endRow = std::min({rows.end, within.rowEnd, std::int64_t(target.rows)});
        if (firstRow >= endRow) continue;
        const std::uint32_t* cells = Row(source, r);
        for (std::int64_t c = NextCell(cells, window.column, window.columnEnd, true); c < window.columnEnd;) {
            const std::int64_t runEnd = NextCell(cells, c, window.columnEnd, false);
            const std::int64_t first = std::max(ColumnSpan(source, target, c).first, minColumn);
            const std::int64_t end = std::min(ColumnSpan(source, target, runEnd - 1).end, endColumn);
            if (first < end)
                for (std::int64_t row = firstRow; row < endRow; ++row) SetCells(Row(target, row), first, end);
            c = NextCell(cells, runEnd, window.columnEnd, true);
        }
    }
}

// The raster on another grid or over other cells, its dots kept.
void Rebuild(DotRaster& r, std::int64_t left, std::int64_t top, std::int32_t cellWidth, std::int32_t cellHeight,
             std::int64_t columns, std::int64_t rows)
{
    DotRaster rebuilt = BlankRaster(r.color, left, top, cellWidth, cellHeight, std::int32_t(columns), std::int32_t(rows));
    const CellWindow all{0, r.columns, 0, r.rows};
    CopyCells(rebuilt, r, r.top, all, {0, rebuilt.columns, 0, rebuilt.rows});
    r = std::move(rebuilt);
}

// A grid that holds both and stays within the budget, the finest first.
void Refine(DotRaster& target, const DotRaster& source, std::int64_t top, const UnitArea& clip, std::int64_t mostCells)
{
    const std::int64_t width = std::gcd(std::gcd(std::int64_t(target.cellWidth), std::int64_t(source.cellWidth)),
                                        source.left - target.left);
    const std::int64_t height =
        std::gcd(std::gcd(std::int64_t(target.cellHeight), std::int64_t(source.cellHeight)), top - target.top);
    const std::pair<std::int64_t, std::int64_t> grids[] = {
        {width, height}, {width, target.cellHeight}, {target.cellWidth, height}};
    for (const auto& [w, h] : grids) {
        if (w == target.cellWidth && h == target.cellHeight) return;
        if (CellsOver(clip, std::int32_t(w), std::int32_t(h)) > mostCells) continue;
        // The finer cells of the old extent, less those wholly outside clip
        // that its edge cells held.
        const std::int64_t fx = target.cellWidth / w, fy = target.cellHeight / h;
        const std::int64_t column = std::max<std::int64_t>(0, FloorDiv(clip.left - target.left, w));
        const std::int64_t columnEnd = std::min(target.columns * fx, CeilDiv(clip.right - target.left, w));
        const std::int64_t row = std::max<std::int64_t>(0, FloorDiv(clip.top - target.top, h));
        const std::int64_t rowEnd = std::min(target.rows * fy, CeilDiv(clip.bottom - target.top, h));
        return Rebuild(target, target.left + column * w, target.top + row * h, std::int32_t(w), std::int32_t(h),
                       std::max<std::int64_t>(columnEnd - column, 0), std::max<std::int64_t>(rowEnd - row, 0));
    }
}

// Makes room for the cells [need] (within clip's cells), by half as much
// again on each side that grows, so that a raster filled piece by piece is
// rebuilt only a few times.
void Grow(DotRaster& target, CellWindow need, const CellWindow& within)
{
    need.column = std::max(need.column, within.column);
    need.columnEnd = std::min(need.columnEnd, within.columnEnd);
    need.row = std::max(need.row, within.row);
    need.rowEnd = std::min(need.rowEnd, within.rowEnd);
    if (need.Empty()) return;
    CellWindow grown{std::min<std::int64_t>(need.column, 0), std::max<std::int64_t>(need.columnEnd, target.columns),
                     std::min<std::int64_t>(need.row, 0), std::max<std::int64_t>(need.rowEnd, target.rows)};
    if (grown.column == 0 && grown.columnEnd == target.columns && grown.row == 0 && grown.rowEnd == target.rows)
        return;
    const std::int64_t across = (grown.columnEnd - grown.column) / 2, down = (grown.rowEnd - grown.row) / 2;
    if (grown.column < 0) grown.column = std::max(grown.column - across, within.column);
    if (grown.columnEnd > target.columns) grown.columnEnd = std::min(grown.columnEnd + across, within.columnEnd);
    if (grown.row < 0) grown.row = std::max(grown.row - down, within.row);
    if (grown.rowEnd > target.rows) grown.rowEnd = std::min(grown.rowEnd + down, within.rowEnd);
    Rebuild(target, target.left + grown.column * target.cellWidth, target.top + grown.row * target.cellHeight,
            target.cellWidth, target.cellHeight, grown.columnEnd - grown.column, grown.rowEnd - grown.row);
}
}  // namespace

CellSpan CellsCovering(std::int64_t from, std::int64_t to, std::int64_t origin, std::int64_t cell)
{
    // The nearest grid line to each edge, halves going down the page.
    const std::int64_t first = FloorDiv(2 * (from - origin) + cell, 2 * cell);
    const std::int64_t end = FloorDiv(2 * (to - origin) + cell, 2 * cell);
    return {first, std::max(end, first + 1)};
}

DotRaster BlankRaster(InkColor color, std::int64_t left, std::int64_t top, std::int32_t cellWidth,
                      std::int32_t cellHeight, std::int32_t columns, std::int32_t rows)
{
    DotRaster r;
    r.color = color;
    r.left = left;
    r.top = top;
    r.cellWidth = cellWidth;
    r.cellHeight = cellHeight;
    r.columns = std::max(columns, 0);
    r.rows = std::max(rows, 0);
    r.wordsPerRow = (r.columns + 31) / 32;
    r.words.assign(std::size_t(r.wordsPerRow) * std::size_t(r.rows), 0);
    return r;
}

void SetCell(DotRaster& r, std::int32_t column, std::int32_t row) { SetCells(Row(r, row), column, column + 1); }

std::int64_t CellsOver(const UnitArea& area, std::int32_t cellWidth, std::int32_t cellHeight)
{
    // One more each way: a grid need not start on the area's edge.
    return (CeilDiv(area.right - area.left, cellWidth) + 1) * (CeilDiv(area.bottom - area.top, cellHeight) + 1);
}

bool AddDots(DotRaster& target, const DotRaster& source, std::int64_t down, const UnitArea& clip,
             std::int64_t mostCells)
{
    if (source.cellWidth <= 0 || source.cellHeight <= 0) return true;
    const std::int64_t top = source.top + down;
    const CellWindow inked = InkedCells(source, top, clip);
    if (inked.Empty()) return true;
    if (target.cellWidth <= 0) {
        // The source's own grid, made coarser only where the budget says so.
        std::int32_t width = source.cellWidth, height = source.cellHeight;
        while (CellsOver(clip, width, height) > mostCells) (width <= height ? width : height) *= 2;
        target = BlankRaster(source.color, source.left + inked.column * source.cellWidth,
                             top + inked.row * source.cellHeight, width, height, 0, 0);
    } else {
        Refine(target, source, top, clip, mostCells);
    }
    const CellWindow within = ClipCells(target, clip);
    Grow(target,
         {ColumnSpan(source, target, inked.column).first, ColumnSpan(source, target, inked.columnEnd - 1).end,
          RowSpan(source, top, target, inked.row).first, RowSpan(source, top, target, inked.rowEnd - 1).end},
         within);
    CopyCells(target, source, top, inked, within);
    return source.cellWidth % target.cellWidth == 0 && (source.left - target.left) % target.cellWidth == 0 &&
           source.cellHeight % target.cellHeight == 0 && (top - target.top) % target.cellHeight == 0;
}
