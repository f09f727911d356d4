#pragma once
// One sheet drawn with cairo: its text runs, rules and dots.
#include <cairo.h>

#include "fonts.h"
#include "page.h"

#include <vector>

// Kept from run to run, so that drawing text allocates nothing once it has
// grown to the longest run.
struct TextBuffers {
    std::vector<cairo_glyph_t> glyphs;
};

struct InkRgb {
    double red, green, blue;
};
// The ink as it looks on white paper.
const InkRgb& Ink(InkColor color);

// Draws the page on cr, whose user space is in points from the sheet's
// top-left corner. pixelsPerPoint > 0 (a picture: cr draws on an image
// surface of A8 or RGB24) snaps the rules and dots to whole pixels, so that
// they come out crisp; else each ink's dots are one image mask.
void DrawPage(cairo_t* cr, const Page& page, FontSet& fonts, TextBuffers& buffers, double pixelsPerPoint);
// True when anything on the page is inked in another colour than black.
bool HasColour(const Page& page);
