#include "draw.h"

#include "inkmix.h"
#include "pngfile.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void SetColour(cairo_t* cr, InkRgb ink) { cairo_set_source_rgb(cr, ink.red / 255.0, ink.green / 255.0, ink.blue / 255.0); }

void SetInk(cairo_t* cr, InkColor color) { SetColour(cr, ColourOf(color)); }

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

// The rules of one colour after another, each colour filled at once.
void FillBoxes(cairo_t* cr, const std::vector<Box>& boxes)
{
    if (boxes.empty()) return;
    InkColor color = boxes.front().color;
    auto fill = [&] {
        SetInk(cr, color);
        cairo_fill(cr);
    };
    for (const Box& box : boxes) {
        if (box.width <= 0 || box.height <= 0) continue;
        if (box.color != color) {
            fill();
            color = box.color;
        }
        cairo_rectangle(cr, box.x / UnitsPerPointX, box.y / UnitsPerPointY, box.width / UnitsPerPointX,
                        box.height / UnitsPerPointY);
    }
    fill();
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

// One colour's dots in one stroke: the raster as a stencil mask at its own
// resolution, each cell exactly where the printer put it.
void MaskDots(cairo_t* cr, const DotRaster& raster, InkRgb ink, std::vector<unsigned char>& png)
{
    if (raster.columns <= 0 || raster.rows <= 0) return;
    std::vector<std::uint32_t> reordered = A1Words(raster);
    const std::uint32_t* words = reordered.empty() ? raster.words.data() : reordered.data();
    cairo_surface_t* mask =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(words)),
                                            CAIRO_FORMAT_A1, raster.columns, raster.rows, raster.wordsPerRow * 4);
    // cairo writes what it is given in place of its own encoding. An SVG
    // page is replayed when it ends, long after this mask, so the encoding
    // is a copy of cairo's own, freed with the mask's last snapshot.
    if (EncodeMaskPng(raster, png)) {
        if (auto* owned = static_cast<unsigned char*>(std::malloc(png.size()))) {
            std::memcpy(owned, png.data(), png.size());
            if (cairo_surface_set_mime_data(mask, CAIRO_MIME_TYPE_PNG, owned, png.size(), std::free, owned) !=
                CAIRO_STATUS_SUCCESS)
                std::free(owned);
        }
    }
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    // From points to cells.
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, UnitsPerPointX / raster.cellWidth, UnitsPerPointY / raster.cellHeight);
    cairo_matrix_translate(&matrix, -raster.left / UnitsPerPointX, -raster.top / UnitsPerPointY);
    cairo_pattern_set_matrix(pattern, &matrix);
    SetColour(cr, ink);
    cairo_mask(cr, pattern);
    cairo_pattern_destroy(pattern);
    // cairo keeps what it still needs of the cells; they are ours.
    cairo_surface_finish(mask);
    cairo_surface_destroy(mask);
}

bool Black(InkColor color) { return color == InkColor::Black; }

// Whether a run's glyphs may reach into y [top, bottom): an em and more
// above the baseline, and the descenders below it.
bool RunMeets(const TextRun& run, std::int64_t top, std::int64_t bottom)
{
    return run.baseline + std::int64_t(run.size) > top && run.baseline - 2 * std::int64_t(run.size) < bottom;
}

}  // namespace

void DrawPage(cairo_t* cr, const Page& page, FontSet& fonts, TextBuffers& buffers)
{
    for (const TextRun& run : page.texts) DrawText(cr, run, fonts, buffers);
    FillBoxes(cr, page.rules);
    std::vector<unsigned char> png;
    const InkMix mix = PlanMix(page.dots, mostMixedCells);
    for (const DotRaster* raster : mix.alone) MaskDots(cr, *raster, ColourOf(raster->color), png);
    const std::vector<DotRaster> sets = CellsOfSets(mix);
    for (std::size_t i = 0; i < sets.size(); ++i) MaskDots(cr, sets[i], ColourOfSet(mix, mix.sets[i]), png);
}

void DrawBandLines(cairo_t* cr, const Page& page, FontSet& fonts, TextBuffers& buffers, std::int64_t top,
                   std::int64_t bottom)
{
    for (const TextRun& run : page.texts)
        if (RunMeets(run, top, bottom)) DrawText(cr, run, fonts, buffers);
    FillBoxes(cr, page.rules);
}

bool HasColour(const Page& page)
{
    return std::any_of(page.texts.begin(), page.texts.end(), [](const TextRun& r) { return !Black(r.color); }) ||
           std::any_of(page.rules.begin(), page.rules.end(), [](const Box& b) { return !Black(b.color); }) ||
           std::any_of(page.dots.begin(), page.dots.end(), [](const DotRaster& r) { return !Black(r.color); });
}
