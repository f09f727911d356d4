#pragma once
// The share of each pixel of a picture that one raster's cells cover: the
// exact area of the cells within it, so that a halftone keeps its tone at
// any resolution and no dot grows to a whole pixel.
#include <cstdint>
#include <vector>

#include "dotraster.h"

// A picture of dpi pixels to the inch from the sheet's top-left corner. A
// pixel is 720 across and 1080 down in units times dpi, so every edge of
// cells and pixels is a whole number of them.
struct CoverageSampler {
    const DotRaster* raster = nullptr;
    int dpi = 0;
    int firstPixel = 0, endPixel = 0;  // the picture's columns the raster reaches
    // Cells no wider than a pixel ink at most two columns: for each cell,
    // the first it reaches (from -1; none past the picture) and its width in
    // that column and the next, in units times dpi, so that only set cells
    // cost time.
    struct Spread {
        std::int32_t column = 0;
        std::uint32_t first = 0, second = 0;
    };
    std::vector<Spread> cells;
    // Wider cells: for each column, the first of the one or two cells over
    // it and the width each holds of it.
    struct Overlap {
        std::int32_t first = 0;
        bool two = false;
        std::uint32_t firstWidth = 0, secondWidth = 0;
    };
    std::vector<Overlap> columns;  // from firstPixel; empty while cells are narrower
    std::int32_t rowAcross = -1;  // the raster row whose cover across is kept
    bool rowBlank = true;
    std::vector<std::uint32_t> across;  // that row's width of ink in each column, from column -1
    std::vector<std::uint32_t> area;    // the pixel row being sampled
};

// Lays raster on a picture width pixels across at dpi.
CoverageSampler StartSampler(const DotRaster& raster, int dpi, int width);
// The cover of the picture's row y, 0 (no ink) to 255 (all ink), for the
// columns [firstPixel, endPixel) into coverage[firstPixel...]; false when
// the row holds no ink of the raster, coverage then untouched.
bool SampleRow(CoverageSampler& sampler, int y, std::vector<std::uint8_t>& coverage);
