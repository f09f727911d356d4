#include "dotraster.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>

#include "division.h"
#include "page.h"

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

// The last cell before end that is set, at or after first, which is.
std::int64_t LastCell(const std::uint32_t* row, std::int64_t first, std::int64_t end)
{
    std::int64_t word = (end - 1) / 32;
    std::uint32_t cells = row[word] & (~0u >> (31 - (end - 1) % 32));
    while (!cells && word > first / 32) cells = row[--word];
    return word * 32 + 31 - std::countl_zero(cells);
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
        left = std::min(left, first);
        right = std::max(right, LastCell(cells, first, w.columnEnd) + 1);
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

// The target's cells that `within` and its extent share.
CellWindow Inside(const DotRaster& target, const CellWindow& within)
{
    return {std::max<std::int64_t>(within.column, 0), std::min<std::int64_t>(within.columnEnd, target.columns),
            std::max<std::int64_t>(within.row, 0), std::min<std::int64_t>(within.rowEnd, target.rows)};
}

// Sets the source's cells of window in the target, each on the cells its
// span rounds to (bar those outside the target's cells `within`): the
// general path, for grids that do not divide one another.
void CopyNearest(DotRaster& target, const DotRaster& source, std::int64_t top, const CellWindow& window,
                 const CellWindow& within)
{
    const CellWindow inside = Inside(target, within);
    for (std::int64_t r = window.row; r < window.rowEnd; ++r) {
        const CellSpan rows = RowSpan(source, top, target, r);
        const std::int64_t firstRow = std::max(rows.first, inside.row);
        const std::int64_t endRow = std::min(rows.end, inside.rowEnd);
        if (firstRow >= endRow) continue;
        const std::uint32_t* cells = Row(source, r);
        for (std::int64_t c = NextCell(cells, window.column, window.columnEnd, true); c < window.columnEnd;) {
            const std::int64_t runEnd = NextCell(cells, c, window.columnEnd, false);
            const std::int64_t first = std::max(ColumnSpan(source, target, c).first, inside.column);
            const std::int64_t end = std::min(ColumnSpan(source, target, runEnd - 1).end, inside.columnEnd);
            if (first < end)
                for (std::int64_t row = firstRow; row < endRow; ++row) SetCells(Row(target, row), first, end);
            c = NextCell(cells, runEnd, window.columnEnd, true);
        }
    }
}

// Each byte's bits repeated n times, lowest first, for n up to 8: a row of
// cells onto a grid n times as fine.
constexpr std::int64_t mostTableFactor = 8;
constexpr std::array<std::array<std::uint64_t, 256>, mostTableFactor + 1> spreadBits = [] {
    std::array<std::array<std::uint64_t, 256>, mostTableFactor + 1> table{};
    for (std::size_t n = 1; n <= mostTableFactor; ++n)
        for (std::size_t byte = 0; byte < 256; ++byte)
            for (std::size_t bit = 0; bit < 8; ++bit)
                if (byte >> bit & 1) table[n][byte] |= (n == 8 ? 0xFFull : (1ull << n) - 1) << (bit * n);
    return table;
}();

// Appends bits to a row from a start cell, ORed into what it holds.
struct BitWriter {
    std::uint32_t* word;
    std::uint64_t pending;
    int have;  // bits of pending not yet in *word
    BitWriter(std::uint32_t* row, std::int64_t start) : word(row + start / 32), pending(0), have(int(start % 32)) {}
    void Put(std::uint64_t bits, int count)  // count <= 32, bits above it clear
    {
        pending |= bits << have;
        have += count;
        if (have >= 32) {
            *word++ |= std::uint32_t(pending);
            pending >>= 32;
            have -= 32;
        }
    }
    void PutWide(std::uint64_t bits, int count)  // count <= 64
    {
        if (count > 32) {
            Put(bits & 0xFFFFFFFFu, 32);
            bits >>= 32;
            count -= 32;
        }
        Put(bits, count);
    }
    void Finish()
    {
        if (have > 0) *word |= std::uint32_t(pending);
    }
};

// The 32 cells of a row from cell `from`, those at or past end clear.
std::uint32_t CellsAt(const std::uint32_t* row, std::int64_t from, std::int64_t end)
{
    const std::int64_t word = from / 32, shift = from % 32;
    std::uint64_t bits = row[word] >> shift;
    if (shift && from + 32 - shift < end) bits |= std::uint64_t(row[word + 1]) << (32 - shift);
    const std::int64_t count = end - from;
    return std::uint32_t(count >= 32 ? bits : bits & ((1ull << count) - 1));
}

// The source's cells [first, end) of a row, each as factor cells, written
// from cell `start` of out.
void Spread(const std::uint32_t* row, std::int64_t first, std::int64_t end, std::int64_t factor, std::uint32_t* out,
            std::int64_t start)
{
    BitWriter writer(out, start);
    for (std::int64_t c = first; c < end; c += 32) {
        const std::uint32_t cells = CellsAt(row, c, end);
        const int count = int(std::min<std::int64_t>(32, end - c));
        if (factor == 1) {
            writer.Put(cells, count);
        } else if (factor <= mostTableFactor) {
            for (int bit = 0; bit < count; bit += 8)
                writer.PutWide(spreadBits[std::size_t(factor)][cells >> bit & 0xFF], int(std::min(8, count - bit) * factor));
        } else {
            for (int bit = 0; bit < count; ++bit)
                for (std::int64_t left = factor; left > 0; left -= 32) {
                    const int n = int(std::min<std::int64_t>(32, left));
                    writer.Put(cells >> bit & 1 ? (n == 32 ? 0xFFFFFFFFull : (1ull << n) - 1) : 0, n);
                }
        }
    }
    writer.Finish();
}

// Sets the source's cells of window in the target, whose grid divides the
// source's and whose lines the source's lie on (bar the target's cells
// outside `within`): each source row spread once, then ORed word by word
// into the rows it covers.
void CopyMultiple(DotRaster& target, const DotRaster& source, std::int64_t top, const CellWindow& window,
                  const CellWindow& within, std::vector<std::uint32_t>& spread)
{
    const std::int64_t fx = source.cellWidth / target.cellWidth, fy = source.cellHeight / target.cellHeight;
    const std::int64_t c0 = (source.left - target.left) / target.cellWidth, r0 = (top - target.top) / target.cellHeight;
    const CellWindow inside = Inside(target, within);
    const std::int64_t first = std::max(c0 + window.column * fx, inside.column);
    const std::int64_t end = std::min(c0 + window.columnEnd * fx, inside.columnEnd);
    if (first >= end) return;
    const std::int64_t sourceFirst = FloorDiv(first - c0, fx), sourceEnd = CeilDiv(end - c0, fx);
    // The spread row starts pad words left of the first word written, so
    // that the part of a cell left of it has room.
    const std::int64_t firstWord = first / 32, lastWord = (end - 1) / 32, pad = (fx + 31) / 32;
    const std::int64_t origin = (firstWord - pad) * 32;
    const std::size_t size = std::size_t(CeilDiv(c0 + sourceEnd * fx - origin, 32) + 2);
    const std::uint32_t firstMask = ~0u << (first % 32), lastMask = ~0u >> (31 - (end - 1) % 32);
    const std::int64_t shiftWords = FloorDiv(c0, 32), shift = c0 - shiftWords * 32;
    for (std::int64_t r = window.row; r < window.rowEnd; ++r) {
        const std::int64_t firstRow = std::max(r0 + r * fy, inside.row), endRow = std::min(r0 + (r + 1) * fy, inside.rowEnd);
        if (firstRow >= endRow) continue;
        const std::int64_t words = lastWord - firstWord + 1;
        const std::uint32_t* from = nullptr;
        if (fx == 1) {
            // Whole words shifted into place: target word w holds source
            // word w - shiftWords moved up by shift bits.
            spread.resize(std::size_t(words));
            const std::uint32_t* cells = Row(source, r);
            const auto word = [&](std::int64_t j) { return j >= 0 && j < source.wordsPerRow ? cells[j] : 0u; };
            for (std::int64_t w = 0; w < words; ++w) {
                const std::int64_t j = firstWord + w - shiftWords;
                spread[std::size_t(w)] = shift ? word(j) << shift | word(j - 1) >> (32 - shift) : word(j);
            }
            from = spread.data();
        } else {
            spread.assign(size, 0);
            Spread(Row(source, r), sourceFirst, sourceEnd, fx, spread.data(), c0 + sourceFirst * fx - origin);
            from = spread.data() + pad;
        }
        for (std::int64_t row = firstRow; row < endRow; ++row) {
            std::uint32_t* to = Row(target, row) + firstWord;
            if (words == 1) {
                to[0] |= from[0] & firstMask & lastMask;
                continue;
            }
            to[0] |= from[0] & firstMask;
            for (std::int64_t w = 1; w + 1 < words; ++w) to[w] |= from[w];
            to[words - 1] |= from[words - 1] & lastMask;
        }
    }
}

bool OnGrid(const DotRaster& target, const DotRaster& source, std::int64_t top)
{
    return source.cellWidth % target.cellWidth == 0 && (source.left - target.left) % target.cellWidth == 0 &&
           source.cellHeight % target.cellHeight == 0 && (top - target.top) % target.cellHeight == 0;
}

void CopyCells(DotRaster& target, const DotRaster& source, std::int64_t top, const CellWindow& window,
               const CellWindow& within)
{
    thread_local std::vector<std::uint32_t> spread;
    if (OnGrid(target, source, top)) CopyMultiple(target, source, top, window, within, spread);
    else CopyNearest(target, source, top, window, within);
}

// The rows of the page [top, bottom) on a grid's lines through origin.
struct RowExtent {
    std::int64_t top, bottom;
};

RowExtent OnLines(std::int64_t top, std::int64_t bottom, std::int64_t origin, std::int64_t cellHeight)
{
    return {origin + FloorDiv(top - origin, cellHeight) * cellHeight, origin + CeilDiv(bottom - origin, cellHeight) * cellHeight};
}

// The columns of a grid through origin that meet clip: its left edge, and
// how many.
std::pair<std::int64_t, std::int64_t> SpanningColumns(std::int64_t origin, std::int64_t cellWidth, const UnitArea& clip)
{
    const std::int64_t left = origin + FloorDiv(clip.left - origin, cellWidth) * cellWidth;
    return {left, std::max<std::int64_t>(CeilDiv(clip.right - left, cellWidth), 0)};
}

// The cells a raster of the given width and rows holds, by whole words.
std::int64_t HeldCells(std::int64_t columns, std::int64_t rows) { return (columns + 31) / 32 * 32 * rows; }

// A raster on the given grid over clip's columns and the rows [top, bottom)
// of the page, cut by clip, all clear.
DotRaster SpanningRaster(InkColor color, std::int64_t left, std::int64_t cellWidth, std::int64_t cellHeight,
                         RowExtent rows, const UnitArea& clip)
{
    const auto [first, columns] = SpanningColumns(left, cellWidth, clip);
    const RowExtent inside = OnLines(clip.top, clip.bottom, rows.top, cellHeight);
    const std::int64_t top = std::max(rows.top, inside.top), bottom = std::min(rows.bottom, inside.bottom);
    return BlankRaster(color, first, top, std::int32_t(cellWidth), std::int32_t(cellHeight), std::int32_t(columns),
                       std::int32_t(std::max<std::int64_t>((bottom - top) / cellHeight, 0)));
}

// The raster on another grid over the rows given, its dots kept (on the
// nearest cells where the grid is coarser).
void Rebuild(DotRaster& r, std::int64_t cellWidth, std::int64_t cellHeight, RowExtent rows, const UnitArea& clip)
{
    DotRaster rebuilt = SpanningRaster(r.color, r.left, cellWidth, cellHeight, rows, clip);
    const CellWindow all{0, r.columns, 0, r.rows};
    CopyCells(rebuilt, r, r.top, all, {0, rebuilt.columns, 0, rebuilt.rows});
    r = std::move(rebuilt);
}

// The rows of the page the raster holds.
RowExtent HeldRows(const DotRaster& r) { return {r.top, r.top + std::int64_t(r.rows) * r.cellHeight}; }

// The raster's rows and those of need, on the lines of a grid of height
// through its origin.
RowExtent RowsWith(const DotRaster& r, RowExtent need, std::int64_t height)
{
    const RowExtent held = HeldRows(r);
    if (r.rows > 0) need = {std::min(held.top, need.top), std::max(held.bottom, need.bottom)};
    return OnLines(need.top, need.bottom, r.top, height);
}

// The cells the raster would hold on a grid of (width, height) through its
// origin, over its rows and those of need.
std::int64_t CellsFor(const DotRaster& r, std::int64_t width, std::int64_t height, RowExtent need, const UnitArea& clip)
{
    const RowExtent rows = RowsWith(r, need, height);
    return HeldCells(SpanningColumns(r.left, width, clip).second, (rows.bottom - rows.top) / height);
}

// Coarser grids until the raster, over its rows and those of need, fits in
// mostCells; false when it had to be coarsened.
bool FitBudget(DotRaster& target, RowExtent need, const UnitArea& clip, std::int64_t mostCells)
{
    std::int64_t width = target.cellWidth, height = target.cellHeight;
    const std::int64_t across = clip.right - clip.left, down = clip.bottom - clip.top;
    while (CellsFor(target, width, height, need, clip) > mostCells && (width <= across || height <= down))
        (width <= height && width <= across ? width : height) *= 2;
    if (width == target.cellWidth && height == target.cellHeight) return true;
    Rebuild(target, width, height, RowsWith(target, need, height), clip);
    return false;
}

// A grid that holds both and stays within the budget, the finest first.
void Refine(DotRaster& target, const DotRaster& source, std::int64_t top, RowExtent need, const UnitArea& clip,
            std::int64_t mostCells)
{
    const std::int64_t width = std::gcd(std::gcd(std::int64_t(target.cellWidth), std::int64_t(source.cellWidth)),
                                        source.left - target.left);
    const std::int64_t height =
        std::gcd(std::gcd(std::int64_t(target.cellHeight), std::int64_t(source.cellHeight)), top - target.top);
    const std::pair<std::int64_t, std::int64_t> grids[] = {
        {width, height}, {width, target.cellHeight}, {target.cellWidth, height}};
    for (const auto& [w, h] : grids) {
        if (w == target.cellWidth && h == target.cellHeight) return;
        if (CellsFor(target, w, h, need, clip) > mostCells) continue;
        return Rebuild(target, w, h, HeldRows(target), clip);
    }
}

// Adds rows above and below so that the raster holds the rows [first, end)
// of its grid (within clip's rows). Rows below are appended (the words grow
// by doubling); rows above move the rest, so half as much again is added
// there while the budget allows, and a stream that goes up the sheet line by
// line moves it only a few times.
void Grow(DotRaster& target, std::int64_t first, std::int64_t end, const CellWindow& within, std::int64_t mostCells)
{
    first = std::max(first, within.row);
    end = std::min(end, within.rowEnd);
    if (first >= end) return;
    const std::int64_t perRow = target.wordsPerRow;
    if (end > target.rows) {
        target.words.resize(std::size_t(end * perRow), 0);
        target.rows = std::int32_t(end);
    }
    if (first < 0) {
        const std::int64_t spare = perRow > 0 ? mostCells / (32 * perRow) - (target.rows - first) : 0;
        first = std::max(first - std::clamp<std::int64_t>(target.rows / 2, 0, std::max<std::int64_t>(spare, 0)), within.row);
        target.words.insert(target.words.begin(), std::size_t(-first * perRow), 0);
        target.rows = std::int32_t(target.rows - first);
        target.top += first * target.cellHeight;
    }
}

// The grid a raster takes from its first dots: theirs, with rows of 9-pin
// images (1/72 in) cut into thirds, the 1/216 in the 9-pin printers feed
// by, so that the passes their drivers interleave land on its lines. Finer
// rows keep their own height: a 24-pin driver that interleaves at 1/360 in
// refines the grid once, on its first pass, while the sheet holds one band.
std::int64_t FirstCellHeight(std::int64_t cellHeight)
{
    if constexpr (UnitsPerInchY % 216 == 0) {
        constexpr std::int64_t ninePinRow = UnitsPerInchY / 72, ninePinStep = UnitsPerInchY / 216;
        if (cellHeight % ninePinRow == 0) return std::gcd(cellHeight, ninePinStep);
    }
    return cellHeight;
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

std::int64_t CellsHeld(const DotRaster& r) { return HeldCells(r.columns, r.rows); }

bool AddDots(DotRaster& target, const DotRaster& source, std::int64_t down, const UnitArea& clip,
             std::int64_t mostCells)
{
    if (source.cellWidth <= 0 || source.cellHeight <= 0) return true;
    const std::int64_t top = source.top + down;
    const CellWindow inked = InkedCells(source, top, clip);
    if (inked.Empty()) return true;
    // The rows the dots take, on the source's lines, and as far as clip.
    const RowExtent rows{top + inked.row * source.cellHeight, top + inked.rowEnd * source.cellHeight};
    const RowExtent need{std::max(rows.top, clip.top), std::min(rows.bottom, clip.bottom)};
    if (target.cellWidth <= 0) {
        const std::int64_t height = FirstCellHeight(source.cellHeight);
        // Its first row is the first of the finer grid that meets clip.
        target = SpanningRaster(source.color, source.left, source.cellWidth, height, {rows.top, rows.top}, clip);
        // Room for the rows of clip, within the budget: a sheet printed line
        // by line then never moves its rows (the room untouched costs no memory).
        const std::int64_t perRow = std::max<std::int64_t>(target.wordsPerRow, 1);
        target.words.reserve(std::size_t(std::min(CeilDiv(clip.bottom - clip.top, height) + 1, mostCells / (32 * perRow)) * perRow));
    } else {
        // A raster made elsewhere (a line's one image) first spans clip.
        if (SpanningColumns(target.left, target.cellWidth, clip) != std::pair<std::int64_t, std::int64_t>(target.left, target.columns))
            Rebuild(target, target.cellWidth, target.cellHeight, HeldRows(target), clip);
        if (!OnGrid(target, source, top)) Refine(target, source, top, need, clip, mostCells);
    }
    const bool fits = FitBudget(target, need, clip, mostCells);
    Grow(target, RowSpan(source, top, target, inked.row).first, RowSpan(source, top, target, inked.rowEnd - 1).end,
         ClipCells(target, clip), mostCells);
    CopyCells(target, source, top, inked, ClipCells(target, clip));
    return fits && OnGrid(target, source, top);
}
