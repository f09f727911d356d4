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
// A rule or a dot run goes on every sheet it touches, cut by the sheet's edges.
void PlaceBox(Strip& strip, std::vector<Box> Page::*list, const StripBox& box);
// Hands on, in order, every pending sheet that ends at or above strip
// position limit, with the blank sheets before it.
void HandOnSheetsAbove(Strip& strip, std::int64_t limit, const PageSink& sink);
// Hands on every pending sheet; true when any sheet was ever handed on.
bool HandOnAllSheets(Strip& strip, const PageSink& sink);
// A blank sheet, for a stream that printed nothing.
void HandOnBlankSheet(Strip& strip, const PageSink& sink);
