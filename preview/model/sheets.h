#pragma once
// The paper strip: what was printed, cut into sheets at the perforations,
// each sheet held until the head can no longer print on it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>

#include "page.h"

// A rectangle placed on the strip: y counts from the strip's top.
struct StripBox {
    std::int32_t x = 0, width = 0, height = 0;
    std::int64_t y = 0;
    InkColor color = InkColor::Black;
};

struct Strip {
    std::int32_t sheetWidth = 1;
    std::int32_t sheetHeight = 1;
    std::map<std::int64_t, Page> pending;  // sheets with something on them, by index from 0
    std::int64_t handedOn = 0;             // the sheets before this one have been handed on
    std::size_t itemsHeld = 0;             // on the pending sheets
};

using PageSink = std::function<void(const Page&)>;

// A text run whose glyphs reach from top to bottom on the strip goes on
// every sheet it touches, its baseline in that sheet's units; glyphs off
// the sheet's sides are left out.
void PlaceText(Strip& strip, const TextRun& run, std::int64_t baseline, std::int64_t top, std::int64_t bottom);
// A rule goes on every sheet it touches, cut by the sheet's edges.
void PlaceRule(Strip& strip, const StripBox& box);
// Dots placed on the strip go into the raster of their ink on every sheet
// they touch, cut by the sheet's edges; false when some had to go to the
// nearest cells.
bool PlaceDots(Strip& strip, const DotRaster& dots);

// The cells a sheet's rasters may hold together (64 MB): four inks at
// 1440 x 720 dpi over the whole of a legal sheet hold 493 million. A raster
// spans its sheet's width over the rows from its first dots to its last, so
// a sheet with a little ink takes a little; only dots that would take more
// than this, which no real driver prints, are moved to the nearest cells.
constexpr std::int64_t mostDotCells = std::int64_t(1) << 29;
// How far below the head an image reaches: 24 pins 1/180 in apart, 9 pins
// 1/72 in apart, with room to spare.
constexpr std::int64_t imageReach = UnitsPerInchY / 3;
// Hands on, in order, every pending sheet that ends at or above strip
// position limit, with the blank sheets before it.
void HandOnSheetsAbove(Strip& strip, std::int64_t limit, const PageSink& sink);
// Hands on every pending sheet; true when any sheet was ever handed on.
bool HandOnAllSheets(Strip& strip, const PageSink& sink);
// A blank sheet, for a stream that printed nothing.
void HandOnBlankSheet(Strip& strip, const PageSink& sink);
