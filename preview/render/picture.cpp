#include "picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "coverage.h"
#include "inkmix.h"

namespace {

// A band's surface holds about this much, so that a letter sheet in grey
// at 144 dpi is one band.
constexpr std::int64_t bandBytes = std::int64_t(4) << 20;

// Scales a value of 0 to 255 by a factor of 0 to 255 * 255.
std::uint8_t Scaled(unsigned value, unsigned factor) { return static_cast<std::uint8_t>((value * factor + 32512) / 65025); }

// Dots of one colour sampled into a picture: an ink alone, or a set of
// inks printed over each other.
struct DotsSampler {
    CoverageSampler sampler;
    InkRgb colour;
};

// The light of each channel the dots stop in a pixel: 0 to 255 * 255, by
// the share of the pixel they cover times what their colour stops.
struct Stopped {
    unsigned red, green, blue;
};

Stopped StoppedBy(InkRgb colour, unsigned coverage)
{
    return {coverage * (255u - colour.red), coverage * (255u - colour.green), coverage * (255u - colour.blue)};
}

// What the sets of inks that meet stop in a pixel row: sets cover cells
// apart, so what they stop adds up, as their areas do.
struct StoppedRow {
    std::vector<Stopped> pixels;
    int first = 0, end = 0;  // the pixels some set reached
};

void Stop(StoppedRow& row, const std::vector<std::uint8_t>& coverage, InkRgb colour, int from, int to)
{
    if (row.first >= row.end) row.first = row.end = from;
    std::fill(row.pixels.begin() + std::min(from, row.first), row.pixels.begin() + row.first, Stopped{});
    std::fill(row.pixels.begin() + row.end, row.pixels.begin() + std::max(to, row.end), Stopped{});
    row.first = std::min(row.first, from), row.end = std::max(row.end, to);
    for (int x = from; x < to; ++x) {
        const Stopped more = StoppedBy(colour, coverage[static_cast<std::size_t>(x)]);
        Stopped& stopped = row.pixels[static_cast<std::size_t>(x)];
        stopped = {stopped.red + more.red, stopped.green + more.green, stopped.blue + more.blue};
    }
}

bool Failed(cairo_status_t status, std::string& error)
{
    if (status == CAIRO_STATUS_SUCCESS) return false;
    error = cairo_status_to_string(status);
    return true;
}

// Prints over what is there each pixel that stops light, and clears the
// row: coverage of black in grey, or each channel of RGB24 multiplied by
// the light left to it.
void Print(unsigned char* line, bool grey, StoppedRow& row)
{
    const auto left = [](unsigned stopped) { return 65025u - std::min(stopped, 65025u); };
    const Stopped* pixels = row.pixels.data();
    if (grey) {
        for (int x = row.first; x < row.end; ++x)
            if (pixels[x].red != 0) line[x] = static_cast<std::uint8_t>(255 - Scaled(255u - line[x], left(pixels[x].red)));
    } else {
        for (int x = row.first; x < row.end; ++x) {
            const Stopped stopped = pixels[x];
            if ((stopped.red | stopped.green | stopped.blue) == 0) continue;
            std::uint32_t& pixel = reinterpret_cast<std::uint32_t*>(line)[x];
            pixel = std::uint32_t(Scaled(pixel >> 16 & 0xFF, left(stopped.red))) << 16 |
                    std::uint32_t(Scaled(pixel >> 8 & 0xFF, left(stopped.green))) << 8 |
                    Scaled(pixel & 0xFF, left(stopped.blue));
        }
    }
    row.first = row.end = 0;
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

    // Inks that meet are mixed exactly, the sets of them that share cells
    // each in its own colour; past the mix's budget each ink is printed
    // over the others as if they lay apart.
    const InkMix mix = PlanMix(page.dots, mostMixedCells);
    const std::vector<DotRaster> sets = CellsOfSets(mix);
    std::vector<DotsSampler> alone, mixed;
    for (std::size_t i = 0; i < sets.size(); ++i)
        mixed.push_back({StartSampler(sets[i], dpi, width), ColourOfSet(mix, mix.sets[i])});
    for (const DotRaster* raster : mix.alone) alone.push_back({StartSampler(*raster, dpi, width), ColourOf(raster->color)});
    StoppedRow stopped;
    stopped.pixels.resize(static_cast<std::size_t>(width));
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
            // An ink alone is printed over what is there; the sets that
            // meet are summed first.
            for (DotsSampler& dots : alone) {
                if (!SampleRow(dots.sampler, top + y, coverage)) continue;
                Stop(stopped, coverage, dots.colour, dots.sampler.firstPixel, dots.sampler.endPixel);
                Print(line, writer.grey, stopped);
            }
            for (DotsSampler& dots : mixed)
                if (SampleRow(dots.sampler, top + y, coverage))
                    Stop(stopped, coverage, dots.colour, dots.sampler.firstPixel, dots.sampler.endPixel);
            Print(line, writer.grey, stopped);
        }
        cairo_surface_mark_dirty(band.surface);
        if (!WritePngRows(writer, band.surface, count)) return false;
    }
    return true;
}
