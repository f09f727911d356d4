#pragma once
// What the printer put on one sheet: text runs, rules and dots, each placed in
// exact printer units from the sheet's top-left corner.
#include <cstdint>
#include <string>
#include <vector>

#include "dotraster.h"
#include "inkcolor.h"

// Horizontal positions count 1/28800 in, vertical ones 1/86400 in, so that
// positions never drift however long the stream: every pitch, line spacing
// and image density of the printers is a whole number of these (1/720 in
// across holds the pitches and densities, 1/1080 in down the 1/216 and 1/72
// steps), and so is every unit an ESC/P 2 stream may set: m/3600 in, and
// the 1/1440, 1/2880, 1/5760 and 1/14400 in of the later drivers' bases.
constexpr std::int32_t UnitsPerInchX = 28800;
constexpr std::int32_t UnitsPerInchY = 86400;
// A point is 1/72 in: 400 units across, 1200 down.
constexpr double UnitsPerPointX = UnitsPerInchX / 72.0, UnitsPerPointY = UnitsPerInchY / 72.0;

// Characters printed one after another at one advance, in one style.
struct TextRun {
    std::int32_t x = 0;         // left edge of the first character's cell
    std::int32_t baseline = 0;  // the glyphs' baseline
    std::int32_t advance = 0;   // each glyph's width: the pitch, doubled for double width
    std::int32_t gap = 0;       // blank space after each glyph (ESC SP)
    std::int32_t size = 0;      // the glyphs' em height: 1/6 in (12 pt) at normal height
    bool bold = false;          // bold or double strike
    bool italic = false;
    bool serif = false;         // letter quality in Roman: a serif face
    InkColor color = InkColor::Black;
    std::u32string text;        // Unicode characters; glyph i starts at x + i * (advance + gap)
};

// A filled rectangle: an underline rule.
struct Box {
    std::int32_t x = 0, y = 0;  // top-left corner
    std::int32_t width = 0, height = 0;
    InkColor color = InkColor::Black;
};

// One sheet of the paper strip. Things that straddle a perforation are on
// both sheets, each placed in its own sheet's units (and cut by its edges;
// a raster's edge cells may reach past them, to be cut when drawn).
struct Page {
    int number = 0;             // from 1
    std::int32_t width = 0;     // the sheet, in units across
    std::int32_t height = 0;    // the sheet, in units down
    bool blank = false;         // nothing was printed on it
    std::vector<TextRun> texts;
    std::vector<Box> rules;
    std::vector<DotRaster> dots;  // one raster per ink used, in the order first used
};
