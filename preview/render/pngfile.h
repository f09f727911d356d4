#pragma once
// Pictures written as PNG through libpng: a sheet a band of rows at a time,
// grey for a sheet in black ink, RGB for one in colour, at the compression
// measured to suit them; and a raster of dots as a 1-bit mask.
#include <cairo.h>

#include <cstddef>
#include <vector>

#include "dotraster.h"

// Takes the next bytes of the file; false when they could not be written.
using PngWrite = bool (*)(void* closure, const unsigned char* bytes, std::size_t count);

struct PngSink {
    PngWrite write = nullptr;
    void* closure = nullptr;
    bool failed = false;
};

struct PngWriter {
    void* png = nullptr;  // libpng's own records
    void* info = nullptr;
    PngSink sink;
    bool grey = true;
    PngWriter() = default;
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
    ~PngWriter();
};

// Writes the file's head: width x height pixels, grey (from ink coverage,
// A8 bands: white where nothing is) or RGB (RGB24 bands), dpi noted.
// Each returns false once writing failed.
bool StartPng(PngWriter& writer, int width, int height, bool grey, int dpi, PngWrite write, void* closure);
// The band's first rows, top to bottom, as the picture's next rows.
bool WritePngRows(PngWriter& writer, cairo_surface_t* band, int rows);
bool EndPng(PngWriter& writer);

// The raster as a 1-bit grey PNG, white where a cell is set (an SVG mask's
// ink), into bytes; false when it could not be encoded.
bool EncodeMaskPng(const DotRaster& raster, std::vector<unsigned char>& bytes);
