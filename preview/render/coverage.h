#pragma once
// The share of each pixel of a picture that one raster's cells cover: the
// exact area of the cells within it, so that a halftone keeps its tone at
// any resolution and no dot grows to a whole pixel.
#include <cstdint>
#include <vector>

#include "dotraster.h"

// A picture of dpi pixels to the inch from the sheet's top-left corner. A
// pixel is UnitsPerInchX across and UnitsPerInchY down in units times dpi,
// so every edge of cells and pixels is a whole number of them.
struct CoverageSampler {
    const DotRaster* raster = nullptr;
    int dpi = 0;
    int firstPixel = 0, endPixel = 0;  // the picture's columns the raster reaches
    // For each cell, the columns it inks, cut to the picture: the first,
    // how much of it, how many whole columns after it, and how much of the
    // one after those, in units times dpi; so that only set cells cost time.
    struct Spread {
        std::int32_t column = 0, whole = 0;
        std::uint32_t first = 0, last = 0;
    };
    std::vector<Spread> cells;
    std::int32_t rowAcross = -1;  // the raster row whose cover across is kept
    bool rowBlank = true;
    std::vector<std::uint32_t> across;  // that row's width of ink in each column, and one past the last
    std::vector<std::uint32_t> area;    // the pixel row being sampled
};

// Lays raster on a picture width pixels across at dpi.
CoverageSampler StartSampler(const DotRaster& raster, int dpi, int width);
// The cover of the picture's row y, 0 (no ink) to 255 (all ink), for the
// columns [firstPixel, endPixel) into coverage[firstPixel...]; false when
// the row holds no ink of the raster, coverage then untouched.
bool SampleRow(CoverageSampler& sampler, int y, std::vector<std::uint8_t>& coverage);
