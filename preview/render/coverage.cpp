#include "coverage.h"

#include <algorithm>
#include <bit>

#include "division.h"
#include "rasterrows.h"

namespace {

constexpr std::int64_t pixelWidth = 720, pixelHeight = 1080;  // in units times dpi
constexpr std::uint32_t pixelArea = pixelWidth * pixelHeight;  // times 255, still 32 bits

// Keeps the width of ink that raster row `row` puts in each column.
bool Across(CoverageSampler& s, std::int32_t row)
{
    if (row == s.rowAcross) return !s.rowBlank;
    s.rowAcross = row;
    const std::uint32_t* words = RowWords(*s.raster, row);
    s.rowBlank = std::all_of(words, words + s.raster->wordsPerRow, [](std::uint32_t w) { return w == 0; });
    if (s.rowBlank) return false;
    std::uint32_t* across = s.across.data() + 1;
    if (!s.columns.empty()) {
        const auto set = [&](std::int32_t c) { return words[c >> 5] >> (c & 31) & 1u; };
        for (int p = s.firstPixel; p < s.endPixel; ++p) {
            const CoverageSampler::Overlap& o = s.columns[static_cast<std::size_t>(p - s.firstPixel)];
            across[p] = (o.firstWidth && set(o.first) ? o.firstWidth : 0) + (o.two && set(o.first + 1) ? o.secondWidth : 0);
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
    if (s.firstPixel >= s.endPixel) return s;
    const auto overlap = [&](std::int64_t c, std::int64_t from, std::int64_t to) {
        return static_cast<std::uint32_t>(std::max<std::int64_t>(
            0, std::min(to, left + (c + 1) * cell) - std::max(from, left + c * cell)));
    };
    if (cell <= pixelWidth) {
        s.cells.resize(static_cast<std::size_t>(raster.wordsPerRow) * 32);
        for (std::int32_t c = 0; c < raster.columns; ++c) {
            const std::int64_t column = FloorDiv(left + c * cell, pixelWidth);
            CoverageSampler::Spread& spread = s.cells[static_cast<std::size_t>(c)];
            spread.column = static_cast<std::int32_t>(std::clamp<std::int64_t>(column, -1, width - 1));
            if (column < -1 || column >= width) continue;  // off the picture
            spread.first = column < 0 ? 0 : overlap(c, column * pixelWidth, (column + 1) * pixelWidth);
            spread.second = column + 1 >= width ? 0 : overlap(c, (column + 1) * pixelWidth, (column + 2) * pixelWidth);
        }
    } else {
        s.columns.resize(static_cast<std::size_t>(s.endPixel - s.firstPixel));
        for (int p = s.firstPixel; p < s.endPixel; ++p) {
            const std::int64_t from = p * pixelWidth, to = from + pixelWidth;
            const std::int64_t first = std::max<std::int64_t>(FloorDiv(from - left, cell), 0);
            CoverageSampler::Overlap& o = s.columns[static_cast<std::size_t>(p - s.firstPixel)];
            if (first >= raster.columns) continue;
            o.first = static_cast<std::int32_t>(first);
            o.firstWidth = overlap(first, from, to);
            o.two = first + 1 < raster.columns && left + (first + 1) * cell < to;
            o.secondWidth = o.two ? overlap(first + 1, from, to) : 0;
        }
    }
    s.across.resize(static_cast<std::size_t>(width) + 2);
    s.area.resize(static_cast<std::size_t>(width));
    return s;
}

bool SampleRow(CoverageSampler& s, int y, std::vector<std::uint8_t>& coverage)
{
    if (s.firstPixel >= s.endPixel) return false;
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
