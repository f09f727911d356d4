/*
 * Turns a raster of dots into 8-bit coverage, one row of pixels at a time, by adding up the exact
 * area of ink in each pixel. StartSampler works out once how each raster column spreads over the
 * pixels; SampleRow then weights the ink widths of every raster row it meets by the height shared
 * with the pixel row. Lengths are kept in units times dpi, so that pixel and cell edges are both
 * whole numbers and nothing is rounded before the final division.
 */
#include "coverage.h"

#include <algorithm>
#include <bit>

#include "division.h"
#include "page.h"
#include "rasterrows.h"

namespace {

constexpr std::int64_t pixelWidth = UnitsPerInchX, pixelHeight = UnitsPerInchY;  // in units times dpi
constexpr std::uint32_t pixelArea = pixelWidth * pixelHeight;  // still 32 bits, times 255 not

// Keeps the width of ink that raster row `row` puts in each column.
bool Across(CoverageSampler& s, std::int32_t row)
{
    // When cells are taller than pixels, successive pixel rows meet the same raster row, and its
    // widths are reused.
    if (row == s.rowAcross) return !s.rowBlank;
    s.rowAcross = row;
    const std::uint32_t* words = RowWords(*s.raster, row);
    s.rowBlank = std::all_of(words, words + s.raster->wordsPerRow, [](std::uint32_t w) { return w == 0; });
    if (s.rowBlank) return false;
    std::uint32_t* across = s.across.data();
    // One element past the last pixel is cleared too: a cell lying within one pixel still adds its
    // zero last part to the next column, which may be endPixel. StartSampler gives across that
    // extra element.
    std::fill(across + s.firstPixel, across + s.endPixel + 1, 0u);
    const CoverageSampler::Spread* cells = s.cells.data();
    for (std::int32_t w = 0; w < s.raster->wordsPerRow; ++w) {
        // Each pass clears the lowest set bit, so only inked cells cost time; bit 0 of a word is
        // its leftmost cell.
        for (std::uint32_t set = words[w]; set != 0; set &= set - 1) {
            const CoverageSampler::Spread& cell = cells[w * 32 + std::countr_zero(set)];
            std::uint32_t* column = across + cell.column;
            *column += cell.first;
            for (std::int32_t k = 1; k <= cell.whole; ++k) column[k] += std::uint32_t(pixelWidth);
            column[cell.whole + 1] += cell.last;
        }
    }
    return true;
}

}  // namespace

CoverageSampler StartSampler(const DotRaster& raster, int dpi, int width)
{
    CoverageSampler s;
    // Only a pointer is kept, so the raster must outlive the sampler.
    s.raster = &raster;
    s.dpi = dpi;
    if (raster.columns <= 0 || raster.rows <= 0 || raster.cellWidth <= 0 || raster.cellHeight <= 0) return s;
    const std::int64_t left = raster.left * dpi, cell = std::int64_t(raster.cellWidth) * dpi;
    const std::int64_t right = left + cell * raster.columns;
    s.firstPixel = static_cast<int>(std::clamp<std::int64_t>(FloorDiv(left, pixelWidth), 0, width));
    s.endPixel = static_cast<int>(std::clamp<std::int64_t>(CeilDiv(right, pixelWidth), 0, width));
    if (s.firstPixel >= s.endPixel) return s;
    s.cells.resize(static_cast<std::size_t>(raster.wordsPerRow) * 32);
    for (std::int32_t c = 0; c < raster.columns; ++c) {
        // The cell's units, cut to the picture.
        const std::int64_t from = std::max<std::int64_t>(left + c * cell, 0);
        const std::int64_t to = std::min<std::int64_t>(left + (c + 1) * cell, width * pixelWidth);
        CoverageSampler::Spread& spread = s.cells[static_cast<std::size_t>(c)];
        spread.column = s.firstPixel;  // off the picture: nothing, somewhere harmless
        if (from >= to) continue;
        // With pixels 100 wide, say, a cell from 250 to 520 starts in pixel 2 and ends in pixel 5:
        // first is 50, whole is 2 and last is 20, which add up to its width of 270.
        const std::int64_t first = from / pixelWidth, last = (to - 1) / pixelWidth;
        spread.column = static_cast<std::int32_t>(first);
        if (first == last) {
            spread.first = static_cast<std::uint32_t>(to - from);
            continue;
        }
        spread.first = static_cast<std::uint32_t>((first + 1) * pixelWidth - from);
        spread.whole = static_cast<std::int32_t>(last - first - 1);
        spread.last = static_cast<std::uint32_t>(to - last * pixelWidth);
    }
    s.across.resize(static_cast<std::size_t>(width) + 1);
    s.area.resize(static_cast<std::size_t>(width));
    return s;
}

bool SampleRow(CoverageSampler& s, int y, std::vector<std::uint8_t>& coverage)
{
    if (s.firstPixel >= s.endPixel) return false;
    const DotRaster& raster = *s.raster;
    const std::int64_t top = raster.top * s.dpi, cell = std::int64_t(raster.cellHeight) * s.dpi;
    const std::int64_t from = y * pixelHeight, to = from + pixelHeight;
    // The raster rows that share some height with this pixel row; one above or below the raster
    // gets an empty range.
    const std::int64_t first = std::max<std::int64_t>(FloorDiv(from - top, cell), 0);
    const std::int64_t end = std::min<std::int64_t>(FloorDiv(to - 1 - top, cell) + 1, raster.rows);
    bool inked = false;
    std::uint32_t* area = s.area.data();
    const std::uint32_t* across = s.across.data();
    for (std::int64_t row = first; row < end; ++row) {
        if (!Across(s, static_cast<std::int32_t>(row))) continue;
        const auto height =
            static_cast<std::uint32_t>(std::min(to, top + (row + 1) * cell) - std::max(from, top + row * cell));
        // Cleared only at the first inked row, so a blank pixel row skips this work.
        if (!inked) std::fill(area + s.firstPixel, area + s.endPixel, 0u);
        inked = true;
        for (int p = s.firstPixel; p < s.endPixel; ++p) area[p] += across[p] * height;
    }
    if (!inked) return false;
    // Adding half the divisor rounds to nearest: a half-covered pixel gives 128, a full one 255.
    // Entries outside firstPixel to endPixel are left as the caller had them, as is the whole row
    // when false is returned.
    for (int p = s.firstPixel; p < s.endPixel; ++p)
        coverage[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>((std::uint64_t(area[p]) * 255u + pixelArea / 2) / pixelArea);
    return true;
}
