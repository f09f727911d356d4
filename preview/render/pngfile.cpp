#include "pngfile.h"

#include <bit>
#include <cmath>

#include <png.h>

namespace {
// Measured on a grey sheet of text and one of dots at 144 dpi (the table in
// docs/performance.md): zlib level 4 with the Up filter alone writes text a
// sixth larger than level 9 in a tenth of its time; level 3 and below write
// it twice as large, and trying every filter only costs time.
constexpr int compressionLevel = 4;
constexpr int rowFilters = PNG_FILTER_UP;

struct Sink {
    PngWrite write;
    void* closure;
    bool failed = false;
};

void WriteData(png_structp png, png_bytep bytes, png_size_t count)
{
    Sink& sink = *static_cast<Sink*>(png_get_io_ptr(png));
    if (!sink.failed && !sink.write(sink.closure, bytes, count)) sink.failed = true;
    if (sink.failed) png_error(png, "write failed");
}

void Flush(png_structp) {}

// Kept apart from objects with destructors: libpng's errors jump out.
bool Encode(png_structp png, png_infop info, cairo_surface_t* picture, int dpi, Sink& sink)
{
    if (setjmp(png_jmpbuf(png))) return false;
    const int width = cairo_image_surface_get_width(picture), height = cairo_image_surface_get_height(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    const bool grey = cairo_image_surface_get_format(picture) == CAIRO_FORMAT_A8;
    png_set_write_fn(png, &sink, WriteData, Flush);
    png_set_compression_level(png, compressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, rowFilters);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    const auto perMetre = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    if (grey) {
        png_set_invert_mono(png);  // coverage 255 is black
    } else if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);  // RGB24 is B, G, R, unused in memory
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    unsigned char* data = cairo_image_surface_get_data(picture);
    for (int y = 0; y < height; ++y) png_write_row(png, data + static_cast<std::ptrdiff_t>(y) * stride);
    png_write_end(png, info);
    return true;
}
}  // namespace

bool WritePng(cairo_surface_t* picture, int dpi, PngWrite write, void* closure)
{
    cairo_surface_flush(picture);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    Sink sink{write, closure};
    const bool written = info && Encode(png, info, picture, dpi, sink);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return written && !sink.failed;
}
