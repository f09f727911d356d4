/*
 * Splits overlapping rasters into sets of inks that share cells, so that each set can be drawn in
 * one mixed colour. PlanMix comes first: it sorts the rasters, fits a common grid and records the
 * rows and words each set reaches. CellsOfSets then walks the same grid again to fill one raster
 * for each set, and ColourOfSet gives that set's colour. Both passes go through EachInkedWord,
 * which handles 32 cells at a time.
 */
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
    // Right and bottom are exclusive; the counts are widened first so that the products are made
    // in 64 bits.
    return {r.left, r.top, r.left + std::int64_t(r.columns) * r.cellWidth, r.top + std::int64_t(r.rows) * r.cellHeight};
}

bool Meet(const Extent& a, const Extent& b)
{
    // Strict comparisons: extents 0 to 10 and 10 to 20 only touch and do not meet. Extents are
    // compared, not dots, so two rasters may meet without sharing a dot.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Drawn(const DotRaster& r) { return r.columns > 0 && r.rows > 0 && r.cellWidth > 0 && r.cellHeight > 0; }

// Sets cells [from, to) of a row.
void SetRun(std::uint32_t* words, std::int64_t from, std::int64_t to)
{
    for (std::int64_t c = from; c < to;) {
        const int bit = static_cast<int>(c & 31);
        const int span = static_cast<int>(std::min<std::int64_t>(32 - bit, to - c));
        // A shift by 32 is undefined, so a full word has its own case. Cells 30 to 70 take bits 30
        // and 31, then a whole word, then bits 0 to 5.
        words[c >> 5] |= (span == 32 ? ~0u : ((1u << span) - 1) << bit);
        c += span;
    }
}

// Each row of the mix's grid with every ink's cells in it, a word at a
// time: visit(row, word, ink words) for each word some ink sets.
template <typename Visit>
void EachInkedWord(const InkMix& mix, Visit visit)
{
    const std::size_t inks = mix.group.size(), wordsPerRow = std::size_t(mix.columns + 31) / 32;
    std::vector<std::vector<std::uint32_t>> spread(inks, std::vector<std::uint32_t>(wordsPerRow));
    std::vector<std::int64_t> spreadRow(inks, -1);  // the ink's row spread, kept while it lasts
    std::vector<std::uint32_t> words(inks);
    for (std::int32_t row = 0; row < mix.rows; ++row) {
        const std::int64_t y = mix.top + std::int64_t(row) * mix.down;
        for (std::size_t i = 0; i < inks; ++i) {
            const DotRaster& r = *mix.group[i];
            const std::int64_t own = y >= r.top && y < ExtentOf(r).bottom ? (y - r.top) / r.cellHeight : -1;
            // A raster row usually spans several grid rows, so its spread words are reused until
            // the row changes; -1 stands for above or below the raster.
            if (own == spreadRow[i]) continue;
            spreadRow[i] = own;
            std::fill(spread[i].begin(), spread[i].end(), 0u);
            if (own < 0) continue;
            const std::uint32_t* cells = RowWords(r, static_cast<std::int32_t>(own));
            // Both divisions are exact because PlanMix's across divides every cell width and left
            // offset. With offset 3 and width 2, cell 1 fills grid cells 5 and 6.
            const std::int64_t offset = (r.left - mix.left) / mix.across, width = r.cellWidth / mix.across;
            for (std::int32_t c = 0; c < r.columns; ++c)
                if (cells[c >> 5] >> (c & 31) & 1u) SetRun(spread[i].data(), offset + c * width, offset + (c + 1) * width);
        }
        for (std::size_t w = 0; w < wordsPerRow; ++w) {
            std::uint32_t any = 0;
            // Words without ink are copied too, since OnlyThose needs to see which inks are
            // absent.
            for (std::size_t i = 0; i < inks; ++i) any |= words[i] = spread[i][w];
            if (any != 0) visit(row, w, words);
        }
    }
}

// The cells of a word that hold exactly the inks of set.
std::uint32_t OnlyThose(const std::vector<std::uint32_t>& words, std::uint32_t set)
{
    std::uint32_t cells = ~0u;
    // For words 0110 and 0011, set 1 leaves 0100 and set 3 leaves 0010. Set 0 would give the cells
    // without ink, so callers start at 1.
    for (std::size_t i = 0; i < words.size() && cells; ++i) cells &= set >> i & 1u ? words[i] : ~words[i];
    return cells;
}

}  // namespace

// The mix keeps pointers into rasters, which must therefore outlive it and not be resized
// meanwhile.
InkMix PlanMix(const std::vector<DotRaster>& rasters, std::int64_t mostCells)
{
    InkMix mix;
    for (const DotRaster& r : rasters) {
        if (!Drawn(r)) continue;
        const bool meets = std::any_of(rasters.begin(), rasters.end(), [&](const DotRaster& other) {
            return &other != &r && Drawn(other) && Meet(ExtentOf(r), ExtentOf(other));
        });
        (meets ? mix.group : mix.alone).push_back(&r);
    }
    if (mix.group.empty()) return mix;
    // One grid whose lines hold every raster's lines.
    Extent all = ExtentOf(*mix.group.front());
    for (const DotRaster* r : mix.group) {
        const Extent e = ExtentOf(*r);
        all = {std::min(all.left, e.left), std::min(all.top, e.top), std::max(all.right, e.right),
               std::max(all.bottom, e.bottom)};
        // The steps start at 0, and gcd(0, n) is n. Widths 6 and 4 give 2; a left offset of 3 then
        // brings it down to 1.
        mix.across = std::gcd(mix.across, std::int64_t(r->cellWidth));
        mix.down = std::gcd(mix.down, std::int64_t(r->cellHeight));
    }
    for (const DotRaster* r : mix.group) {
        mix.across = std::gcd(mix.across, r->left - all.left);
        mix.down = std::gcd(mix.down, r->top - all.top);
    }
    const std::int64_t columns = (all.right - all.left) / mix.across, rows = (all.bottom - all.top) / mix.down;
    // Checked before narrowing to 32 bits and before any pass over the grid.
    if (columns > INT32_MAX || rows > INT32_MAX || columns * rows > mostCells) {
        mix.alone.insert(mix.alone.end(), mix.group.begin(), mix.group.end());
        mix.group.clear();
        return mix;
    }
    mix.left = all.left, mix.top = all.top;
    mix.columns = static_cast<std::int32_t>(columns), mix.rows = static_cast<std::int32_t>(rows);
    std::vector<InkSet> found(std::size_t(1) << mix.group.size());  // by inks; none found while endRow is 0
    EachInkedWord(mix, [&](std::int32_t row, std::size_t w, const std::vector<std::uint32_t>& words) {
        for (std::uint32_t inks = 1; inks < found.size(); ++inks) {
            if (OnlyThose(words, inks) == 0) continue;
            InkSet& set = found[inks];
            const auto word = static_cast<std::int32_t>(w);
            if (set.endRow == 0) set = {inks, row, row + 1, word, word + 1};
            set.endRow = row + 1;
            // Rows arrive in ascending order, but words start over on each row, so both word ends
            // need widening.
            set.firstWord = std::min(set.firstWord, word), set.endWord = std::max(set.endWord, word + 1);
        }
    });
    std::int64_t cells = 0;
    for (const InkSet& set : found) {
        if (set.endRow == 0) continue;
        mix.sets.push_back(set);
        // Counts the whole rectangle a set reaches: rows 10 to 30 and words 2 to 5 make 20 * 3 *
        // 32 = 1920 cells. Rectangles may overlap, so the sum can pass the limit though the grid
        // did not.
        cells += std::int64_t(set.endRow - set.firstRow) * (set.endWord - set.firstWord) * 32;
    }
    if (cells > mostCells) {
        mix.alone.insert(mix.alone.end(), mix.group.begin(), mix.group.end());
        mix.group.clear();
        mix.sets.clear();
    }
    return mix;
}

std::vector<DotRaster> CellsOfSets(const InkMix& mix)
{
    std::vector<DotRaster> sets;
    std::vector<int> placeOf(std::size_t(1) << mix.group.size(), -1);  // inks -> its place in sets
    for (const InkSet& set : mix.sets) {
        placeOf[set.inks] = static_cast<int>(sets.size());
        // The last word may run past the grid: with 70 columns, words 1 to 3 give 70 - 32 = 38.
        const std::int32_t columns = std::min(mix.columns, set.endWord * 32) - set.firstWord * 32;
        sets.push_back(BlankRaster(InkColor::Black, mix.left + std::int64_t(set.firstWord) * 32 * mix.across,
                                   mix.top + std::int64_t(set.firstRow) * mix.down, static_cast<std::int32_t>(mix.across),
                                   static_cast<std::int32_t>(mix.down), columns, set.endRow - set.firstRow));
    }
    if (sets.empty()) return sets;
    EachInkedWord(mix, [&](std::int32_t row, std::size_t w, const std::vector<std::uint32_t>& words) {
        for (std::uint32_t inks = 1; inks < placeOf.size(); ++inks) {
            const std::uint32_t cells = placeOf[inks] < 0 ? 0 : OnlyThose(words, inks);
            if (cells == 0) continue;
            const InkSet& set = mix.sets[static_cast<std::size_t>(placeOf[inks])];
            // Each set's raster starts on a word boundary of the grid, so words move over without
            // shifting bits.
            RowWords(sets[static_cast<std::size_t>(placeOf[inks])], row - set.firstRow)[w - std::size_t(set.firstWord)] |= cells;
        }
    });
    return sets;
}

InkRgb ColourOfSet(const InkMix& mix, const InkSet& set)
{
    InkRgb colour;
    // Inks are mixed in the group's order: a set of 5 takes group[0], then group[2].
    for (std::size_t i = 0; i < mix.group.size(); ++i)
        if (set.inks >> i & 1u) colour = Mix(colour, ColourOf(mix.group[i]->color));
    return colour;
}
