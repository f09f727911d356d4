#pragma once
// Dots of inks printed over each other, for a document that can only lay
// one colour over another (SVG): the cells each set of inks shares alone,
// each in the colour those inks mix to.
#include <cstdint>
#include <vector>

#include "dotraster.h"
#include "inkcolor.h"

struct MixedDots {
    InkRgb colour;
    const DotRaster* ink = nullptr;  // an ink's own raster, overprinted by none
    DotRaster cells;                 // else the cells of one set of inks
};

inline const DotRaster& CellsOf(const MixedDots& dots) { return dots.ink ? *dots.ink : dots.cells; }

// The rasters as regions of one colour each, none over another. Rasters
// that meet are laid on one grid holding all their cells; past mostCells
// of it they stay as they are, the last printed over the others.
std::vector<MixedDots> MixInks(const std::vector<DotRaster>& rasters, std::int64_t mostCells);
