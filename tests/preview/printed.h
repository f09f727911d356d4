#pragma once
// Runs the printer model on bytes and keeps what it hands on.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "preview/model/printer.h"
#include "testunits.h"

struct Printed {
    std::vector<Page> pages;
    std::vector<PrinterWarning> warnings;
};

// The stream fed whole, or in pieces of `piece` bytes; the pages in test
// units (testunits.h), or in the model's own.
Printed Print(std::string_view bytes, const PaperSetup& setup = PaperSetup{}, std::size_t piece = 0);
Printed PrintInModelUnits(std::string_view bytes, const PaperSetup& setup = PaperSetup{}, std::size_t piece = 0);

// One printed character and where it lies.
struct Glyph {
    int page = 0;
    std::int32_t x = 0, baseline = 0;
    const TextRun* run = nullptr;
};
// Every glyph c printed, in order.
std::vector<Glyph> Find(const Printed& printed, char32_t c);
// All the text of a page, its runs in order, each ended by '|'.
std::u32string PageText(const Page& page);
// The page's dots as boxes: a box a run of set cells in a raster row, joined
// with the same run in the rows below it (whatever the raster's grid), cut
// by the sheet's edges, the inks in the page's order.
std::vector<Box> DotBoxes(const Page& page);
// Whether the unit square at (x, y) of the sheet is inked by a dot.
bool Inked(const Page& page, std::int32_t x, std::int32_t y);
// Everything on the page, for comparing two runs.
std::string Describe(const Page& page);

// The defaults of PaperSetup, in test units: where column 0 and the first
// top of form lie.
constexpr std::int32_t homeX = UnitsPerInchX / 4 / testScaleX;
constexpr std::int32_t homeY = UnitsPerInchY / 4 / testScaleY;
// The normal glyph's baseline below the head.
constexpr std::int32_t baselineDrop = 105;

// Stream spelling: ESC, and a byte by its value.
inline const std::string ESC = "\x1b";
inline std::string N(int byte) { return std::string(1, char(byte)); }
