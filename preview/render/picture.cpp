#include "picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "coverage.h"

namespace {

// A band's surface holds about this much, so that a letter sheet in grey
// at 144 dpi is one band.
constexpr std::int64_t bandBytes = std::int64_t(4) << 20;

// Scales a value of 0 to 255 by a factor of 0 to 255 * 255.
std::uint8_t Scaled(unsigned value, unsigned factor) { return static_cast<std::uint8_t>((value * factor + 32512) / 65025); }

// What ink of coverage 0-255 lets through of each channel, as a factor of
// 0 to 255 * 255: the paper's light less the share the ink takes.
struct InkFactors {
    unsigned red[256], green[256], blue[256];
};

InkFactors FactorsOf(InkRgb ink)
{
    InkFactors f;
    for (unsigned a = 0; a < 256; ++a) {
        f.red[a] = 65025 - a * (255u - ink.red);
        f.green[a] = 65025 - a * (255u - ink.green);
        f.blue[a] = 65025 - a * (255u - ink.blue);
    }
    return f;
}

// Prints one ink's coverage of a row over what is there: in grey (coverage
// of black) or RGB24, each channel multiplied by what the ink lets through.
void InkRow(unsigned char* line, bool grey, const InkFactors& ink, const std::vector<std::uint8_t>& coverage, int from,
            int to)
{
    for (int x = from; x < to; ++x) {
        const std::uint8_t a = coverage[static_cast<std::size_t>(x)];
        if (a == 0) continue;
        if (grey) {
            line[x] = static_cast<std::uint8_t>(255 - Scaled(255u - line[x], ink.red[a]));
            continue;
        }
        std::uint32_t& pixel = reinterpret_cast<std::uint32_t*>(line)[x];
        pixel = std::uint32_t(Scaled(pixel >> 16 & 0xFF, ink.red[a])) << 16 |
                std::uint32_t(Scaled(pixel >> 8 & 0xFF, ink.green[a])) << 8 | Scaled(pixel & 0xFF, ink.blue[a]);
    }
}

bool Failed(cairo_status_t status, std::string& error)
{
    if (status == CAIRO_STATUS_SUCCESS) return false;
    error = cairo_status_to_string(status);
    return true;
}

}  // namespace

PictureBand::~PictureBand()
{
    if (surface) cairo_surface_destroy(surface);
}

int PictureWidth(const Page& page, int dpi)
{
    return std::max(1, static_cast<int>(std::lround(page.width / UnitsPerPointX * dpi / 72.0)));
}

int PictureHeight(const Page& page, int dpi)
{
    return std::max(1, static_cast<int>(std::lround(page.height / UnitsPerPointY * dpi / 72.0)));
}

bool DrawPicture(const Page& page, int dpi, FontSet& fonts, TextBuffers& buffers, PictureBand& band, PngWriter& writer,
                 std::string& error)
{
    const int width = PictureWidth(page, dpi), height = PictureHeight(page, dpi);
    const cairo_format_t format = writer.grey ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_RGB24;
    const std::int64_t stride = cairo_format_stride_for_width(format, width);
    const int rows = static_cast<int>(std::clamp<std::int64_t>(bandBytes / std::max<std::int64_t>(stride, 1), 1, height));
    if (band.surface && (cairo_image_surface_get_width(band.surface) != width ||
                         cairo_image_surface_get_height(band.surface) != rows ||
                         cairo_image_surface_get_format(band.surface) != format)) {
        cairo_surface_destroy(band.surface);
        band.surface = nullptr;
    }
    if (!band.surface) band.surface = cairo_image_surface_create(format, width, rows);
    if (Failed(cairo_surface_status(band.surface), error)) return false;

    std::vector<CoverageSampler> samplers;
    std::vector<InkFactors> inks;
    for (const DotRaster& raster : page.dots) {
        samplers.push_back(StartSampler(raster, dpi, width));
        inks.push_back(FactorsOf(ColourOf(raster.color)));
    }
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width));
    const double scale = dpi / 72.0;
    for (int top = 0; top < height; top += rows) {
        const int count = std::min(rows, height - top);
        cairo_t* cr = cairo_create(band.surface);
        if (writer.grey) {
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_paint(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        } else {
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
        }
        // Whole pixels up, so that glyphs cut by a band's edge join.
        cairo_translate(cr, 0, -top);
        cairo_scale(cr, scale, scale);
        const std::int64_t unitsTop = std::int64_t(top) * UnitsPerInchY / dpi;
        const std::int64_t unitsBottom = (std::int64_t(top + count) * UnitsPerInchY + dpi - 1) / dpi;
        DrawBandLines(cr, page, fonts, buffers, unitsTop, unitsBottom);
        const cairo_status_t drawn = cairo_status(cr);
        cairo_destroy(cr);
        if (Failed(drawn, error)) return false;

        cairo_surface_flush(band.surface);
        unsigned char* data = cairo_image_surface_get_data(band.surface);
        const int bandStride = cairo_image_surface_get_stride(band.surface);
        for (int y = 0; y < count; ++y) {
            unsigned char* line = data + static_cast<std::ptrdiff_t>(y) * bandStride;
            for (std::size_t i = 0; i < samplers.size(); ++i)
                if (SampleRow(samplers[i], top + y, coverage))
                    InkRow(line, writer.grey, inks[i], coverage, samplers[i].firstPixel, samplers[i].endPixel);
        }
        cairo_surface_mark_dirty(band.surface);
        if (!WritePngRows(writer, band.surface, count)) return false;
    }
    return true;
}
