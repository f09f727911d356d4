#include "draw.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The ribbon's inks as they look on white paper, in InkColor's order.
constexpr std::array<InkRgb, 7> inks = {{
    {0.00, 0.00, 0.00},  // black
    {0.80, 0.00, 0.55},  // magenta
    {0.00, 0.55, 0.75},  // cyan
    {0.45, 0.20, 0.70},  // violet
    {0.80, 0.65, 0.00},  // yellow, dark enough to read on white
    {0.80, 0.10, 0.10},  // red
    {0.10, 0.55, 0.20},  // green
}};

void SetInk(cairo_t* cr, InkColor color)
{
    const InkRgb& ink = Ink(color);
    cairo_set_source_rgb(cr, ink.red, ink.green, ink.blue);
}

// The ink as an RGB24 pixel, each channel as cairo rounds a colour.
std::uint32_t InkPixel(InkColor color)
{
    const InkRgb& ink = Ink(color);
    const auto channel = [](double value) { return static_cast<std::uint32_t>(value * 65535.0 + 0.5) >> 8; };
    return channel(ink.red) << 16 | channel(ink.green) << 8 | channel(ink.blue);
}

// Each glyph at its own cell, from the printer's positions, never the
// font's; a missing face leaves fonts.error to say why.
void DrawText(cairo_t* cr, const TextRun& run, FontSet& fonts, TextBuffers& buffers)
{
    if (run.text.empty() || run.size <= 0 || run.advance <= 0) return;
    Face* face = FaceFor(fonts, run.serif, run.bold, run.italic);
    if (!face) return;
    cairo_scaled_font_t* font = ScaledFont(fonts, *face, run.size, run.advance);
    if (!font || cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) return;
    const double step = (run.advance + run.gap) / UnitsPerPointX;
    const double x = run.x / UnitsPerPointX, y = run.baseline / UnitsPerPointY;
    buffers.glyphs.resize(run.text.size());
    for (std::size_t i = 0; i < run.text.size(); ++i)
        buffers.glyphs[i] = {GlyphIndex(*face, run.text[i]), x + static_cast<double>(i) * step, y};
    cairo_set_scaled_font(cr, font);
    SetInk(cr, run.color);
    cairo_show_glyphs(cr, buffers.glyphs.data(), static_cast<int>(buffers.glyphs.size()));
}

// The rules of one colour after another, each colour filled at once. In a
// picture every edge is rounded to a pixel and nothing is thinner than one.
void FillBoxes(cairo_t* cr, const std::vector<Box>& boxes, double pixelsPerPoint)
{
    if (boxes.empty()) return;
    cairo_save(cr);
    if (pixelsPerPoint > 0) {
        cairo_identity_matrix(cr);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    }
    const double scaleX = pixelsPerPoint > 0 ? pixelsPerPoint / UnitsPerPointX : 1.0 / UnitsPerPointX;
    const double scaleY = pixelsPerPoint > 0 ? pixelsPerPoint / UnitsPerPointY : 1.0 / UnitsPerPointY;
    InkColor color = boxes.front().color;
    auto fill = [&] {
        SetInk(cr, color);
        cairo_fill(cr);
    };
    auto add = [&](const Box& box) {
        double left = box.x * scaleX, top = box.y * scaleY;
        double right = (box.x + box.width) * scaleX, bottom = (box.y + box.height) * scaleY;
        if (pixelsPerPoint > 0) {
            left = std::round(left), top = std::round(top);
            right = std::max(std::round(right), left + 1), bottom = std::max(std::round(bottom), top + 1);
        }
        cairo_rectangle(cr, left, top, right - left, bottom - top);
    };
    for (const Box& box : boxes) {
        if (box.width <= 0 || box.height <= 0) continue;
        if (box.color != color) {
            fill();
            color = box.color;
        }
        add(box);
    }
    fill();
    cairo_restore(cr);
}

// A raster's rows as cairo's A1 format has them: the raster's own words
// where the first pixel is a word's lowest bit, else each word reversed.
std::vector<std::uint32_t> A1Words(const DotRaster& raster)
{
    if constexpr (std::endian::native == std::endian::little) return {};
    std::vector<std::uint32_t> words(raster.words);
    for (std::uint32_t& word : words) {
        std::uint32_t reversed = 0;
        for (int bit = 0; bit < 32; ++bit) reversed |= (word >> bit & 1u) << (31 - bit);
        word = reversed;
    }
    return words;
}

// Each ink's dots in one stroke: the raster as a stencil mask at its own
// resolution, each cell exactly where the printer put it.
void MaskDots(cairo_t* cr, const std::vector<DotRaster>& rasters)
{
    for (const DotRaster& raster : rasters) {
        if (raster.columns <= 0 || raster.rows <= 0) continue;
        std::vector<std::uint32_t> reordered = A1Words(raster);
        const std::uint32_t* words = reordered.empty() ? raster.words.data() : reordered.data();
        cairo_surface_t* mask =
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(words)),
                                                CAIRO_FORMAT_A1, raster.columns, raster.rows, raster.wordsPerRow * 4);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
        // From points to cells.
        cairo_matrix_t matrix;
        cairo_matrix_init_scale(&matrix, UnitsPerPointX / raster.cellWidth, UnitsPerPointY / raster.cellHeight);
        cairo_matrix_translate(&matrix, -raster.left / UnitsPerPointX, -raster.top / UnitsPerPointY);
        cairo_pattern_set_matrix(pattern, &matrix);
        SetInk(cr, raster.color);
        cairo_mask(cr, pattern);
        cairo_pattern_destroy(pattern);
        // cairo keeps what it still needs of the cells; they are ours.
        cairo_surface_finish(mask);
        cairo_surface_destroy(mask);
    }
}

// The pixels [first, end) that cells of units [from, to) ink: every edge
// rounded to a pixel, at least one pixel, within the picture.
struct PixelSpan {
    int first, end;
};

PixelSpan PixelsOf(double from, double to, double pixelsPerUnit, int size)
{
    const long first = std::lround(from * pixelsPerUnit);
    const long end = std::max(std::lround(to * pixelsPerUnit), first + 1);
    return {static_cast<int>(std::clamp<long>(first, 0, size)), static_cast<int>(std::clamp<long>(end, 0, size))};
}

// The dots straight into the picture's pixels: a run of set cells in a
// row inks the pixels its span rounds to.
void StampDots(cairo_surface_t* picture, const std::vector<DotRaster>& rasters, double pixelsPerPoint)
{
    cairo_surface_flush(picture);
    unsigned char* data = cairo_image_surface_get_data(picture);
    const int width = cairo_image_surface_get_width(picture), height = cairo_image_surface_get_height(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    const bool grey = cairo_image_surface_get_format(picture) == CAIRO_FORMAT_A8;
    const double perUnitX = pixelsPerPoint / UnitsPerPointX, perUnitY = pixelsPerPoint / UnitsPerPointY;
    std::vector<PixelSpan> columns;
    for (const DotRaster& raster : rasters) {
        const std::uint32_t ink = InkPixel(raster.color);
        columns.resize(static_cast<std::size_t>(raster.columns));
        for (std::int32_t c = 0; c < raster.columns; ++c) {
            const double x = static_cast<double>(raster.left + std::int64_t(c) * raster.cellWidth);
            columns[c] = PixelsOf(x, x + raster.cellWidth, perUnitX, width);
        }
        for (std::int32_t row = 0; row < raster.rows; ++row) {
            const double y = static_cast<double>(raster.top + std::int64_t(row) * raster.cellHeight);
            const PixelSpan rows = PixelsOf(y, y + raster.cellHeight, perUnitY, height);
            if (rows.first >= rows.end) continue;
            for (std::int32_t c = 0; c < raster.columns;) {
                if (!CellSet(raster, c, row)) {
                    // Whole clear words at once.
                    c = c % 32 == 0 && raster.words[std::size_t(row) * raster.wordsPerRow + c / 32] == 0 ? c + 32 : c + 1;
                    continue;
                }
                std::int32_t end = c + 1;
                while (end < raster.columns && CellSet(raster, end, row)) ++end;
                const int first = columns[c].first, last = columns[end - 1].end;
                c = end;
                if (first >= last) continue;
                for (int y = rows.first; y < rows.end; ++y) {
                    unsigned char* line = data + static_cast<std::ptrdiff_t>(y) * stride;
                    if (grey) std::memset(line + first, 0xFF, static_cast<std::size_t>(last - first));
                    else std::fill_n(reinterpret_cast<std::uint32_t*>(line) + first, last - first, ink);
                }
            }
        }
    }
    cairo_surface_mark_dirty(picture);
}

bool Black(InkColor color) { return color == InkColor::Black; }

}  // namespace

const InkRgb& Ink(InkColor color)
{
    const std::size_t index = static_cast<std::size_t>(color);
    return inks[index < inks.size() ? index : 0];
}

void DrawPage(cairo_t* cr, const Page& page, FontSet& fonts, TextBuffers& buffers, double pixelsPerPoint)
{
    for (const TextRun& run : page.texts) DrawText(cr, run, fonts, buffers);
    FillBoxes(cr, page.rules, pixelsPerPoint);
    if (pixelsPerPoint > 0) StampDots(cairo_get_target(cr), page.dots, pixelsPerPoint);
    else MaskDots(cr, page.dots);
}

bool HasColour(const Page& page)
{
    return std::any_of(page.texts.begin(), page.texts.end(), [](const TextRun& r) { return !Black(r.color); }) ||
           std::any_of(page.rules.begin(), page.rules.end(), [](const Box& b) { return !Black(b.color); }) ||
           std::any_of(page.dots.begin(), page.dots.end(), [](const DotRaster& r) { return !Black(r.color); });
}
