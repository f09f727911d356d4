#pragma once
// One sheet drawn with cairo: its text runs, rules and dots.
#include <cairo.h>

#include "fonts.h"
#include "page.h"

#include <string>
#include <vector>

// Kept from run to run, so that drawing text allocates nothing once they have
// grown to the longest run.
struct TextBuffers {
    std::string utf8;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
};

// How a document holds the dots, each an image mask: one an ink, multiplied
// over what is under them (a PDF's blend), or one a set of inks printed
// over each other, in the colour they mix to, each mask a 1-bit PNG of ours
// (SVG, which lays one colour over another).
enum class MaskKind { Multiplied, Png };

// Draws the page on cr, whose user space is in points from the sheet's
// top-left corner, as a document.
void DrawPage(cairo_t* cr, const Page& page, FontSet& fonts, TextBuffers& buffers, MaskKind masks);
// The text and rules of the sheet's band from y top to bottom (1/1080 in)
// on cr, drawn smooth; the picture inks the dots itself (DrawPicture).
void DrawBandLines(cairo_t* cr, const Page& page, FontSet& fonts, TextBuffers& buffers, std::int64_t top,
                   std::int64_t bottom);
// True when anything on the page is inked in another colour than black.
bool HasColour(const Page& page);
