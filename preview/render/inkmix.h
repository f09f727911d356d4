#pragma once
// Dots of inks that meet, as the cells each set of inks shares alone, each
// in the colour those inks mix to: for a document that can only lay one
// colour over another (SVG), and for a picture, whose pixel then averages
// the sets' colours by the share of it each covers.
#include <cstdint>
#include <vector>

#include "dotraster.h"
#include "inkcolor.h"
#include "sheets.h"

// The cells a sheet's sets of inks may take together: half what its own
// rasters may, since a document holds a copy of every mask till the sheet
// ends (six sets across a letter sheet at 360 x 360 dpi take a quarter).
constexpr std::int64_t mostMixedCells = mostDotCells / 2;

// The rasters that meet another, on one grid holding all their cells, and
// the sets of them (bit i: group[i]) that some cell holds, each with the
// rows and words of the grid it reaches.
struct InkSet {
    std::uint32_t inks = 0;
    std::int32_t firstRow = 0, endRow = 0, firstWord = 0, endWord = 0;
};

struct InkMix {
    std::vector<const DotRaster*> alone;  // drawn as they are
    std::vector<const DotRaster*> group;
    std::int64_t left = 0, top = 0, across = 0, down = 0;  // the grid
    std::int32_t columns = 0, rows = 0;
    std::vector<InkSet> sets;
};

// Rasters that meet none stay alone; so do all when the sets' cells would
// take more than mostCells together (a document may hold every mask till
// the sheet ends), the last printed then over the others.
InkMix PlanMix(const std::vector<DotRaster>& rasters, std::int64_t mostCells);
// For each of the mix's sets, the cells that hold exactly its inks, on the
// mix's grid cut to the cells the set reaches: all in one pass.
std::vector<DotRaster> CellsOfSets(const InkMix& mix);
InkRgb ColourOfSet(const InkMix& mix, const InkSet& set);
