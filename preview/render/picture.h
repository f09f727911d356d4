#pragma once
// A sheet as a picture, drawn and written one band of rows at a time, so
// that memory stays small whatever the paper and the resolution: each
// pixel the share of its area that each ink covers.
#include <cairo.h>

#include "draw.h"
#include "fonts.h"
#include "page.h"
#include "pngfile.h"

// The band's surface, kept from sheet to sheet while they match.
struct PictureBand {
    cairo_surface_t* surface = nullptr;
    PictureBand() = default;
    PictureBand(const PictureBand&) = delete;
    PictureBand& operator=(const PictureBand&) = delete;
    ~PictureBand();
};

// The picture's size at dpi: the sheet's, rounded to whole pixels.
int PictureWidth(const Page& page, int dpi);
int PictureHeight(const Page& page, int dpi);

// Draws the sheet at dpi into writer, started for its size (grey unless
// HasColour). False when drawing or writing failed; error then says why,
// unless the writer's sink failed.
bool DrawPicture(const Page& page, int dpi, FontSet& fonts, TextBuffers& buffers, PictureBand& band, PngWriter& writer,
                 std::string& error);
