#include "draw.h"

#include "utf8.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

struct Rgb {
    double red, green, blue;
};

// The ribbon's inks as they look on white paper, in InkColor's order.
constexpr std::array<Rgb, 7> inks = {{
    {0.00, 0.00, 0.00},  // black
    {0.80, 0.00, 0.55},  // magenta
    {0.00, 0.55, 0.75},  // cyan
    {0.45, 0.20, 0.70},  // violet
    {0.80, 0.65, 0.00},  // yellow, dark enough to read on white
    {0.80, 0.10, 0.10},  // red
    {0.10, 0.55, 0.20},  // green
}};

constexpr double unitsPerPointX = 10.0, unitsPerPointY = 15.0;

void SetInk(cairo_t* cr, InkColor color)
{
    const std::size_t index = static_cast<std::size_t>(color);
    const Rgb& ink = inks[index < inks.size() ? index : 0];
    cairo_set_source_rgb(cr, ink.red, ink.green, ink.blue);
}

// Each character is one cluster of one glyph, so that the PDF's text gives
// back exactly the characters printed, each at its own cell.
void DrawText(cairo_t* cr, const TextRun& run, FontSet& fonts, TextBuffers& buffers)
{
    if (run.text.empty() || run.size <= 0 || run.advance <= 0) return;
    cairo_scaled_font_t* font = ScaledFont(fonts, run.serif, run.bold, run.italic, run.size, run.advance);
    if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) return;
    buffers.utf8.clear();
    for (char32_t c : run.text) AppendUtf8(buffers.utf8, c);
    buffers.glyphs.resize(run.text.size());
    buffers.clusters.resize(run.text.size());
    cairo_glyph_t* glyphs = buffers.glyphs.data();
    cairo_text_cluster_t* clusters = buffers.clusters.data();
    int glyphCount = static_cast<int>(buffers.glyphs.size());
    int clusterCount = static_cast<int>(buffers.clusters.size());
    cairo_text_cluster_flags_t flags{};
    const cairo_status_t status =
        cairo_scaled_font_text_to_glyphs(font, 0, 0, buffers.utf8.data(), static_cast<int>(buffers.utf8.size()), &glyphs,
                                         &glyphCount, &clusters, &clusterCount, &flags);
    if (status != CAIRO_STATUS_SUCCESS) return;
    // Positions from the printer, never from the font.
    const double step = (run.advance + run.gap) / unitsPerPointX;
    const double x = run.x / unitsPerPointX, y = run.baseline / unitsPerPointY;
    for (int i = 0; i < glyphCount; ++i) {
        glyphs[i].x = x + i * step;
        glyphs[i].y = y;
    }
    cairo_set_scaled_font(cr, font);
    SetInk(cr, run.color);
    cairo_show_text_glyphs(cr, buffers.utf8.data(), static_cast<int>(buffers.utf8.size()), glyphs, glyphCount, clusters,
                           clusterCount, flags);
    // cairo gives new arrays when ours were too small.
    if (glyphs != buffers.glyphs.data()) cairo_glyph_free(glyphs);
    if (clusters != buffers.clusters.data()) cairo_text_cluster_free(clusters);
}

// The boxes of one colour after another, each colour filled at once. In a
// picture every edge is rounded to a pixel and nothing is thinner than one.
void FillBoxes(cairo_t* cr, const std::vector<Box>& boxes, double pixelsPerPoint)
{
    if (boxes.empty()) return;
    cairo_save(cr);
    if (pixelsPerPoint > 0) {
        cairo_identity_matrix(cr);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    }
    const double scaleX = pixelsPerPoint > 0 ? pixelsPerPoint / unitsPerPointX : 1.0 / unitsPerPointX;
    const double scaleY = pixelsPerPoint > 0 ? pixelsPerPoint / unitsPerPointY : 1.0 / unitsPerPointY;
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
    // A run of a pin that lies right under the same run of the pin above
    // joins it: a solid block of an image is one rectangle, not one a pin.
    Box pending{};
    for (const Box& box : boxes) {
        if (box.width <= 0 || box.height <= 0) continue;
        if (pending.height > 0 && box.color == pending.color && box.x == pending.x && box.width == pending.width &&
            box.y == pending.y + pending.height) {
            pending.height += box.height;
            continue;
        }
        if (pending.height > 0) add(pending);
        if (box.color != color) {
            fill();
            color = box.color;
        }
        pending = box;
    }
    if (pending.height > 0) add(pending);
    fill();
    cairo_restore(cr);
}

}  // namespace

void DrawPage(cairo_t* cr, const Page& page, FontSet& fonts, TextBuffers& buffers, double pixelsPerPoint)
{
    for (const TextRun& run : page.texts) DrawText(cr, run, fonts, buffers);
    FillBoxes(cr, page.rules, pixelsPerPoint);
    FillBoxes(cr, page.dots, pixelsPerPoint);
}
