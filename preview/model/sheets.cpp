/*
 * Cuts what is printed on a continuous strip into sheets and hands them on in order. Placing an
 * item finds the sheets it touches, moves it into each sheet's own coordinates and stores it in
 * the map of pending pages. Handing on takes the lowest index first, fills gaps with blank pages
 * and raises handedOn, so the page numbers run on without a break. That counter is also the lower
 * bound for placing: ink for a sheet already handed on is dropped.
 */
#include "sheets.h"

#include <algorithm>

#include "division.h"

namespace {
// The sheets [first, last] that the strip span [top, bottom) touches and
// that are still pending; empty when first > last.
struct SheetSpan {
    std::int64_t first, last;
};

SheetSpan SheetsTouched(const Strip& strip, std::int64_t top, std::int64_t bottom)
{
    // The bottom is exclusive, hence the minus one: with sheets 100 high, [90, 200) touches sheets
    // 0 and 1, not 2.
    return {std::max(FloorDiv(top, strip.sheetHeight), strip.handedOn),
            FloorDiv(bottom - 1, strip.sheetHeight)};
}

Page& SheetAt(Strip& strip, std::int64_t index)
{
    auto [it, added] = strip.pending.try_emplace(index);
    if (added) {
        it->second.number = int(std::min<std::int64_t>(index + 1, INT32_MAX));
        it->second.width = strip.sheetWidth;
        it->second.height = strip.sheetHeight;
    }
    return it->second;
}

void HandOn(Strip& strip, std::map<std::int64_t, Page>::iterator sheet, const PageSink& sink)
{
    // The loop counts with strip.handedOn itself, because HandOnBlankSheet takes the blank page's
    // number from it and does not raise it.
    for (; strip.handedOn < sheet->first; ++strip.handedOn) HandOnBlankSheet(strip, sink);
    const Page& page = sheet->second;
    strip.itemsHeld -= page.texts.size() + page.rules.size();
    if (sink) sink(page);
    strip.handedOn = sheet->first + 1;
    // Erased last, as page and sheet->first refer into this entry.
    strip.pending.erase(sheet);
}
}  // namespace

void PlaceText(Strip& strip, const TextRun& run, std::int64_t baseline, std::int64_t top, std::int64_t bottom)
{
    const std::int64_t step = std::int64_t(run.advance) + run.gap;
    // Glyph i covers advance units from x + i * step. With x -25, advance 10 and gap 2, glyphs 0
    // and 1 end at -15 and -3 and are dropped, so the run starts at glyph 2 with x -1.
    std::size_t first = 0, end = run.text.size();
    while (first < end && run.x + std::int64_t(first) * step + run.advance <= 0) ++first;
    while (end > first && run.x + std::int64_t(end - 1) * step >= strip.sheetWidth) --end;
    if (first == end) return;

    const SheetSpan span = SheetsTouched(strip, top, bottom);
    for (std::int64_t k = span.first; k <= span.last; ++k) {
        TextRun placed = run;
        placed.x = std::int32_t(run.x + std::int64_t(first) * step);
        placed.text = run.text.substr(first, end - first);
        placed.baseline = std::int32_t(baseline - k * strip.sheetHeight);
        SheetAt(strip, k).texts.push_back(std::move(placed));
        ++strip.itemsHeld;
    }
}

void PlaceRule(Strip& strip, const StripBox& box)
{
    const std::int32_t left = std::max(box.x, 0);
    const std::int32_t right = std::min(box.x + box.width, strip.sheetWidth);
    if (left >= right || box.height <= 0) return;
    const SheetSpan span = SheetsTouched(strip, box.y, box.y + box.height);
    for (std::int64_t k = span.first; k <= span.last; ++k) {
        // With sheets 100 high, a rule at y 90 of height 20 becomes y 90, height 10 on sheet 0 and
        // y 0, height 10 on sheet 1.
        const std::int64_t sheetTop = k * strip.sheetHeight;
        const std::int64_t top = std::max(box.y, sheetTop);
        const std::int64_t bottom = std::min(box.y + box.height, sheetTop + strip.sheetHeight);
        SheetAt(strip, k).rules.push_back(
            Box{left, std::int32_t(top - sheetTop), right - left, std::int32_t(bottom - top), box.color});
        ++strip.itemsHeld;
    }
}

bool PlaceDots(Strip& strip, const DotRaster& dots)
{
    if (dots.cellWidth <= 0) return true;
    bool exact = true;
    const SheetSpan span = SheetsTouched(strip, dots.top, dots.top + std::int64_t(dots.rows) * dots.cellHeight);
    const UnitArea sheet{0, 0, strip.sheetWidth, strip.sheetHeight};
    for (std::int64_t k = span.first; k <= span.last; ++k) {
        const auto pending = strip.pending.find(k);
        DotRaster added;
        DotRaster* same = &added;
        // The cells the sheet's other inks take are not this one's; each
        // ink keeps an eighth at least, so that all seven stay bounded.
        std::int64_t budget = mostDotCells;
        if (pending != strip.pending.end()) {
            for (DotRaster& r : pending->second.dots) {
                if (r.color == dots.color) same = &r;
                else budget -= CellsHeld(r);
            }
        }
        // AddDots stands before "&& exact" so that it still runs for the later sheets once one of
        // them was inexact.
        exact = AddDots(*same, dots, -k * strip.sheetHeight, sheet, std::max(budget, mostDotCells / 8)) && exact;
        // A sheet is started only by dots that land on it.
        if (same == &added && added.cellWidth > 0) SheetAt(strip, k).dots.push_back(std::move(added));
    }
    return exact;
}

void HandOnSheetsAbove(Strip& strip, std::int64_t limit, const PageSink& sink)
{
    // The map is ordered by index, so the first sheet that ends below limit stops the loop: with
    // sheets 100 high and limit 200, sheets 0 and 1 go and sheet 2 stays.
    while (!strip.pending.empty() && (strip.pending.begin()->first + 1) * strip.sheetHeight <= limit)
        HandOn(strip, strip.pending.begin(), sink);
}

bool HandOnAllSheets(Strip& strip, const PageSink& sink)
{
    while (!strip.pending.empty()) HandOn(strip, strip.pending.begin(), sink);
    return strip.handedOn > 0;
}

void HandOnBlankSheet(Strip& strip, const PageSink& sink)
{
    Page blank;
    blank.number = int(std::min<std::int64_t>(strip.handedOn + 1, INT32_MAX));
    blank.width = strip.sheetWidth;
    blank.height = strip.sheetHeight;
    blank.blank = true;
    if (sink) sink(blank);
}
