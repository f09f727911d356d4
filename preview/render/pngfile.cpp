#include "pngfile.h"

#include <bit>
#include <cmath>

#include <png.h>

#include "rasterrows.h"

namespace {
// Measured on a grey sheet of text and one of dots at 144 dpi (the table in
// docs/performance.md): zlib level 4 with the Up filter alone writes text a
// sixth larger than level 9 in a tenth of its time; level 3 and below write
// it twice as large, and trying every filter only costs time.
constexpr int compressionLevel = 4;
constexpr int rowFilters = PNG_FILTER_UP;
// A mask of dots, one bit per cell: on 24 sheets of Ghostscript's halftone,
// level 2 without a filter writes less than level 4 with Up, in two thirds
// of its time; any filter only makes the noise of a halftone larger.
constexpr int maskCompressionLevel = 2;
constexpr int maskRowFilters = PNG_FILTER_NONE;

void WriteData(png_structp png, png_bytep bytes, png_size_t count)
{
    PngSink& sink = *static_cast<PngSink*>(png_get_io_ptr(png));
    if (!sink.failed && !sink.write(sink.closure, bytes, count)) sink.failed = true;
    if (sink.failed) png_error(png, "write failed");
}

void Flush(png_structp) {}

png_structp Png(PngWriter& w) { return static_cast<png_structp>(w.png); }
png_infop Info(PngWriter& w) { return static_cast<png_infop>(w.info); }

// Each kept apart from objects with destructors: libpng's errors jump out.
bool WriteHead(PngWriter& w, png_uint_32 width, png_uint_32 height, int dpi)
{
    png_structp png = Png(w);
    png_infop info = Info(w);
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &w.sink, WriteData, Flush);
    png_set_compression_level(png, compressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, rowFilters);
    png_set_IHDR(png, info, width, height, 8, w.grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    const auto perMetre = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    if (w.grey) {
        png_set_invert_mono(png);  // coverage 255 is black
    } else if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);  // RGB24 is B, G, R, unused in memory
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    return true;
}

bool WriteRows(PngWriter& w, unsigned char* data, int stride, int rows)
{
    png_structp png = Png(w);
    if (setjmp(png_jmpbuf(png))) return false;
    for (int y = 0; y < rows; ++y) png_write_row(png, data + static_cast<std::ptrdiff_t>(y) * stride);
    return true;
}

bool WriteEnd(PngWriter& w)
{
    png_structp png = Png(w);
    if (setjmp(png_jmpbuf(png))) return false;
    png_write_end(png, Info(w));
    return true;
}

// The memory a mask is encoded into.
void AppendData(png_structp png, png_bytep bytes, png_size_t count)
{
    auto& out = *static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out.insert(out.end(), bytes, bytes + count);
}

bool EncodeMask(png_structp png, png_infop info, const DotRaster& raster, std::vector<unsigned char>& row,
                std::vector<unsigned char>& bytes)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &bytes, AppendData, Flush);
    png_set_compression_level(png, maskCompressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, maskRowFilters);
    png_set_IHDR(png, info, static_cast<png_uint_32>(raster.columns), static_cast<png_uint_32>(raster.rows), 1,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    png_set_packswap(png);  // the first cell is a byte's lowest bit
    for (std::int32_t y = 0; y < raster.rows; ++y) {
        const std::uint32_t* words = RowWords(raster, y);
        for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<unsigned char>(words[i / 4] >> (8 * (i % 4)));
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    return true;
}
}  // namespace

PngWriter::~PngWriter()
{
    if (!png) return;
    png_structp p = Png(*this);
    png_infop i = Info(*this);
    png_destroy_write_struct(&p, i ? &i : nullptr);
}

bool StartPng(PngWriter& w, int width, int height, bool grey, int dpi, PngWrite write, void* closure)
{
    w.sink = {write, closure, false};
    w.grey = grey;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!w.png) return false;
    w.info = png_create_info_struct(Png(w));
    return w.info && WriteHead(w, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), dpi) && !w.sink.failed;
}

bool WritePngRows(PngWriter& w, cairo_surface_t* band, int rows)
{
    cairo_surface_flush(band);
    return WriteRows(w, cairo_image_surface_get_data(band), cairo_image_surface_get_stride(band), rows) && !w.sink.failed;
}

bool EndPng(PngWriter& w) { return WriteEnd(w) && !w.sink.failed; }

bool EncodeMaskPng(const DotRaster& raster, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    std::vector<unsigned char> row(static_cast<std::size_t>(raster.columns + 7) / 8);
    const bool encoded = info && EncodeMask(png, info, raster, row, bytes);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return encoded;
}
