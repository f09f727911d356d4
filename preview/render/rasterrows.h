#pragma once
// The one place the renderer reads a raster's cells: a row of words, cell
// c of the row bit c % 32 (the lowest first) of word c / 32.
#include <cstdint>

#include "dotraster.h"

inline const std::uint32_t* RowWords(const DotRaster& raster, std::int32_t row)
{
    return raster.words.data() + std::size_t(row) * std::size_t(raster.wordsPerRow);
}

inline std::uint32_t* RowWords(DotRaster& raster, std::int32_t row)
{
    return raster.words.data() + std::size_t(row) * std::size_t(raster.wordsPerRow);
}
