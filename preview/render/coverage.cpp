#include "coverage.h"

#include <algorithm>
#include <bit>

#include "division.h"
#include "rasterrows.h"

namespace {

constexpr std::int64_t pixelWidth = 720, pixelHeight = 1080;  // in units times dpi
constexpr std::uint32_t pixelArea = pixelWidth * pixelHeight;  // times 255, still 32 bits

// Counted in registers: without a popcount instruction in the target
// machine, std::popcount is a library call.
std::uint32_t Ones(std::uint64_t w)
{
    w -= w >> 1 & 0x5555555555555555u;
    w = (w & 0x3333333333333333u) + (w >> 2 & 0x3333333333333333u);
    w = (w + (w >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<std::uint32_t>(w * 0x0101010101010101u >> 56);
}

// The count (1 to 64) cells from first, the first the lowest bit.
std::uint64_t CellsFrom(const std::uint32_t* words, std::int32_t first, int count)
{
    const std::size_t word = static_cast<std::size_t>(first >> 5);
    const int bit = first & 31;
    std::uint64_t cells = words[word] >> bit;
    for (int held = 32 - bit, next = 1; held < count; held += 32, ++next)
        cells |= std::uint64_t(words[word + static_cast<std::size_t>(next)]) << held;
    return count == 64 ? cells : cells & ((std::uint64_t(1) << count) - 1);
}

// The ink across one column: whole cells, less what the first and the last
// lack of the column.
std::uint32_t InkAcross(const CoverageSampler& s, const CoverageSampler::Overlap& o, const std::uint32_t* words)
{
    if (o.count <= 64) {
        const std::uint64_t cells = CellsFrom(words, o.first, o.count);
        if (cells == 0) return 0;
        return s.cellWidth * Ones(cells) - o.firstShort * std::uint32_t(cells & 1u) -
               o.lastShort * std::uint32_t(cells >> (o.count - 1) & 1u);
    }
    // Below a dozen pixels to the inch: cells many to a pixel.
    std::uint32_t set = 0;
    for (int from = 0; from < o.count; from += 64) set += Ones(CellsFrom(words, o.first + from, std::min(64, o.count - from)));
    const std::uint32_t lastBit = CellsFrom(words, o.first + o.count - 1, 1) & 1u;
    return s.cellWidth * set - o.firstShort * std::uint32_t(words[o.first >> 5] >> (o.first & 31) & 1u) -
           o.lastShort * lastBit;
}

// Keeps the width of ink that raster row `row` puts in each column.
bool Across(CoverageSampler& s, std::int32_t row)
{
    if (row == s.rowAcross) return !s.rowBlank;
    s.rowAcross = row;
    const std::uint32_t* words = RowWords(*s.raster, row);
    s.rowBlank = std::all_of(words, words + s.raster->wordsPerRow, [](std::uint32_t w) { return w == 0; });
    if (s.rowBlank) return false;
    std::uint32_t* across = s.across.data() + 1;
    if (s.cells.empty()) {
        for (int p = s.firstPixel; p < s.endPixel; ++p) {
            const CoverageSampler::Overlap& o = s.columns[static_cast<std::size_t>(p - s.firstPixel)];
            across[p] = o.count > 0 ? InkAcross(s, o, words) : 0;
        }
        return true;
    }
    std::fill(across + s.firstPixel - 1, across + s.endPixel + 1, 0u);
    const CoverageSampler::Spread* cells = s.cells.data();
    for (std::int32_t w = 0; w < s.raster->wordsPerRow; ++w) {
        for (std::uint32_t set = words[w]; set != 0; set &= set - 1) {
            const CoverageSampler::Spread& cell = cells[w * 32 + std::countr_zero(set)];
            across[cell.column] += cell.first;
            across[cell.column + 1] += cell.second;
        }
    }
    return true;
}

}  // namespace

CoverageSampler StartSampler(const DotRaster& raster, int dpi, int width)
{
    CoverageSampler s;
    s.raster = &raster;
    s.dpi = dpi;
    if (raster.columns <= 0 || raster.rows <= 0 || raster.cellWidth <= 0 || raster.cellHeight <= 0) return s;
    const std::int64_t left = raster.left * dpi, cell = std::int64_t(raster.cellWidth) * dpi;
    const std::int64_t right = left + cell * raster.columns;
    s.firstPixel = static_cast<int>(std::clamp<std::int64_t>(FloorDiv(left, pixelWidth), 0, width));
    s.endPixel = static_cast<int>(std::clamp<std::int64_t>(CeilDiv(right, pixelWidth), 0, width));
    s.cellWidth = static_cast<std::uint32_t>(std::min(cell, pixelWidth));
    s.columns.resize(static_cast<std::size_t>(std::max(0, s.endPixel - s.firstPixel)));
    const auto overlap = [&](std::int64_t c, std::int64_t from, std::int64_t to) {
        return static_cast<std::uint32_t>(std::min(to, left + (c + 1) * cell) - std::max(from, left + c * cell));
    };
    for (int p = s.firstPixel; p < s.endPixel; ++p) {
        const std::int64_t from = p * pixelWidth, to = from + pixelWidth;
        const std::int64_t first = std::max<std::int64_t>(FloorDiv(from - left, cell), 0);
        const std::int64_t last = std::min<std::int64_t>(FloorDiv(to - 1 - left, cell), raster.columns - 1);
        CoverageSampler::Overlap& o = s.columns[static_cast<std::size_t>(p - s.firstPixel)];
        if (first > last) continue;
        o.first = static_cast<std::int32_t>(first);
        o.count = static_cast<std::int32_t>(last - first + 1);
        o.firstShort = s.cellWidth - overlap(first, from, to);
        o.lastShort = o.count == 1 ? 0 : s.cellWidth - overlap(last, from, to);
    }
    if (cell <= pixelWidth) {
        s.cells.resize(static_cast<std::size_t>(raster.wordsPerRow) * 32);
        for (std::int32_t c = 0; c < raster.columns; ++c) {
            const std::int64_t from = left + c * cell, column = FloorDiv(from, pixelWidth);
            CoverageSampler::Spread& spread = s.cells[static_cast<std::size_t>(c)];
            spread.column = static_cast<std::int32_t>(std::clamp<std::int64_t>(column, -1, width - 1));
            if (column < -1 || column >= width) continue;  // off the picture
            const std::int64_t split = std::min((column + 1) * pixelWidth, from + cell);
            spread.first = column < 0 ? 0 : static_cast<std::uint32_t>(split - from);
            spread.second = column + 1 >= width ? 0 : static_cast<std::uint32_t>(from + cell - split);
        }
    }
    s.across.resize(static_cast<std::size_t>(width) + 2);
    s.area.resize(static_cast<std::size_t>(width));
    return s;
}

bool SampleRow(CoverageSampler& s, int y, std::vector<std::uint8_t>& coverage)
{
    if (s.columns.empty()) return false;
    const DotRaster& raster = *s.raster;
    const std::int64_t top = raster.top * s.dpi, cell = std::int64_t(raster.cellHeight) * s.dpi;
    const std::int64_t from = y * pixelHeight, to = from + pixelHeight;
    const std::int64_t first = std::max<std::int64_t>(FloorDiv(from - top, cell), 0);
    const std::int64_t end = std::min<std::int64_t>(FloorDiv(to - 1 - top, cell) + 1, raster.rows);
    bool inked = false;
    std::uint32_t* area = s.area.data();
    const std::uint32_t* across = s.across.data() + 1;
    for (std::int64_t row = first; row < end; ++row) {
        if (!Across(s, static_cast<std::int32_t>(row))) continue;
        const auto height =
            static_cast<std::uint32_t>(std::min(to, top + (row + 1) * cell) - std::max(from, top + row * cell));
        if (!inked) std::fill(area + s.firstPixel, area + s.endPixel, 0u);
        inked = true;
        for (int p = s.firstPixel; p < s.endPixel; ++p) area[p] += across[p] * height;
    }
    if (!inked) return false;
    for (int p = s.firstPixel; p < s.endPixel; ++p)
        coverage[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>((area[p] * 255u + pixelArea / 2) / pixelArea);
    return true;
}
