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


// Draws the page on cr, whose user space is in points from the sheet's
// top-left corner, as an SVG document, which lays one colour over another:
// the dots as one image mask a set of inks printed over each other, in the
// colour they mix to, each mask a 1-bit PNG of ours.
void DrawPage(cairo_t* cr, const Page& page, FontSet& fonts, TextBuffers& buffers);
// The text and rules of the sheet's band from y top to bottom (1/1080 in)
// on cr, drawn smooth; the picture inks the dots itself (DrawPicture).
void DrawBandLines(cairo_t* cr, const Page& page, FontSet& fonts, TextBuffers& buffers, std::int64_t top,
                   std::int64_t bottom);
// True when anything on the page is inked in another colour than black.
bool HasColour(const Page& page);
