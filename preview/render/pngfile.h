#pragma once
// A picture written as PNG through libpng: grey for a sheet in black ink,
// RGB for one in colour, at the compression measured to suit them.
#include <cairo.h>

#include <cstddef>

// Takes the next bytes of the file; false when they could not be written.
using PngWrite = bool (*)(void* closure, const unsigned char* bytes, std::size_t count);

// picture is A8 (ink coverage: written as grey, white where nothing is) or
// RGB24; dpi goes into the file. False when writing failed.
bool WritePng(cairo_surface_t* picture, int dpi, PngWrite write, void* closure);
