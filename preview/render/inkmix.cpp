#include "inkmix.h"

#include <algorithm>
#include <numeric>

#include "rasterrows.h"

namespace {

struct Extent {
    std::int64_t left, top, right, bottom;
};

Extent ExtentOf(const DotRaster& r)
{
    return {r.left, r.top, r.left + std::int64_t(r.columns) * r.cellWidth, r.top + std::int64_t(r.rows) * r.cellHeight};
}

bool Meet(const Extent& a, const Extent& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Drawn(const DotRaster& r) { return r.columns > 0 && r.rows > 0 && r.cellWidth > 0 && r.cellHeight > 0; }

// Sets cells [from, to) of a row.
void SetRun(std::uint32_t* words, std::int64_t from, std::int64_t to)
{
    for (std::int64_t c = from; c < to;) {
        const int bit = static_cast<int>(c & 31);
        const int span = static_cast<int>(std::min<std::int64_t>(32 - bit, to - c));
        words[c >> 5] |= (span == 32 ? ~0u : ((1u << span) - 1) << bit);
        c += span;
    }
}

}  // namespace

std::vector<MixedDots> MixInks(const std::vector<DotRaster>& rasters, std::int64_t mostCells)
{
    std::vector<MixedDots> mixed;
    std::vector<const DotRaster*> group;  // the rasters that meet another
    for (const DotRaster& r : rasters) {
        if (!Drawn(r)) continue;
        const bool meets = std::any_of(rasters.begin(), rasters.end(), [&](const DotRaster& other) {
            return &other != &r && Drawn(other) && Meet(ExtentOf(r), ExtentOf(other));
        });
        if (meets) group.push_back(&r);
        else mixed.push_back({ColourOf(r.color), &r, {}});
    }
    if (group.empty()) return mixed;
    // One grid whose lines hold every raster's lines.
    Extent all = ExtentOf(*group.front());
    std::int64_t across = 0, down = 0;
    for (const DotRaster* r : group) {
        const Extent e = ExtentOf(*r);
        all = {std::min(all.left, e.left), std::min(all.top, e.top), std::max(all.right, e.right),
               std::max(all.bottom, e.bottom)};
        across = std::gcd(across, std::int64_t(r->cellWidth));
        down = std::gcd(down, std::int64_t(r->cellHeight));
    }
    for (const DotRaster* r : group) {
        across = std::gcd(across, r->left - all.left);
        down = std::gcd(down, r->top - all.top);
    }
    const std::int64_t columns = (all.right - all.left) / across, rows = (all.bottom - all.top) / down;
    if (columns > INT32_MAX || rows > INT32_MAX || columns * rows > mostCells) {
        for (const DotRaster* r : group) mixed.push_back({ColourOf(r->color), r, {}});
        return mixed;
    }
    const std::size_t inks = group.size();
    const int wordsPerRow = static_cast<int>((columns + 31) / 32);
    // Each ink's row on the common grid, kept while the ink's row is the same.
    std::vector<std::vector<std::uint32_t>> spread(inks, std::vector<std::uint32_t>(std::size_t(wordsPerRow)));
    std::vector<std::int64_t> spreadRow(inks, -1);
    std::vector<int> regionOf(std::size_t(1) << inks, -1);  // a set of inks -> its place in mixed
    for (std::int64_t row = 0; row < rows; ++row) {
        const std::int64_t y = all.top + row * down;
        for (std::size_t i = 0; i < inks; ++i) {
            const DotRaster& r = *group[i];
            const std::int64_t own = y >= r.top && y < ExtentOf(r).bottom ? (y - r.top) / r.cellHeight : -1;
            if (own == spreadRow[i]) continue;
            spreadRow[i] = own;
            std::fill(spread[i].begin(), spread[i].end(), 0u);
            if (own < 0) continue;
            const std::uint32_t* words = RowWords(r, static_cast<std::int32_t>(own));
            const std::int64_t offset = (r.left - all.left) / across, width = r.cellWidth / across;
            for (std::int32_t c = 0; c < r.columns; ++c)
                if (words[c >> 5] >> (c & 31) & 1u) SetRun(spread[i].data(), offset + c * width, offset + (c + 1) * width);
        }
        for (int w = 0; w < wordsPerRow; ++w) {
            std::uint32_t any = 0;
            for (std::size_t i = 0; i < inks; ++i) any |= spread[i][std::size_t(w)];
            if (any == 0) continue;
            for (std::size_t set = 1; set < regionOf.size(); ++set) {
                std::uint32_t cells = any;
                for (std::size_t i = 0; i < inks && cells; ++i) cells &= set >> i & 1u ? spread[i][std::size_t(w)] : ~spread[i][std::size_t(w)];
                if (cells == 0) continue;
                if (regionOf[set] < 0) {
                    InkRgb colour;
                    for (std::size_t i = 0; i < inks; ++i)
                        if (set >> i & 1u) colour = Mix(colour, ColourOf(group[i]->color));
                    regionOf[set] = static_cast<int>(mixed.size());
                    mixed.push_back({colour, nullptr,
                                     BlankRaster(InkColor::Black, all.left, all.top, static_cast<std::int32_t>(across),
                                                 static_cast<std::int32_t>(down), static_cast<std::int32_t>(columns),
                                                 static_cast<std::int32_t>(rows))});
                }
                RowWords(mixed[std::size_t(regionOf[set])].cells, static_cast<std::int32_t>(row))[w] |= cells;
            }
        }
    }
    return mixed;
}
