#pragma once
// Which of the printer's sheets are drawn: those of --pages, and of a run of
// blank sheets no more than a few, so that the document stays in proportion
// to its stream.
#include <cstdint>

#include "page.h"

// A blank page costs a PDF about 480 bytes and a sheet with one character
// about 620, and two bytes ("A", FF) print a sheet: two blank sheets in a
// row keep the document within about a thousand times its stream's size
// (620 + 2 * 480 bytes for two), and hold what a form feed leaves blank on
// letter paper at the longest page length, 22 inches.
inline constexpr int mostBlankSheetsInARow = 2;

struct SheetFilter {
    int first = 1;                // the sheets of --pages, by number
    int last = INT32_MAX;
    int blankRun = 0;             // blank sheets drawn since the last printed one
    std::int64_t blankLeftOut = 0;
    std::int64_t drawn = 0;
};

// True when the sheet is to be drawn; counts it either way.
bool TakeSheet(SheetFilter& filter, const Page& page);
