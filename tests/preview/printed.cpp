/*
 * Feeds a byte stream through the printer model, gathers the pages and warnings it hands to its
 * sinks, and turns the pages into forms that tests can compare. Print is PrintInModelUnits with
 * each page converted to test units afterwards; warnings keep their byte offsets. Dot checks all
 * rest on DotBoxes, which both Inked and Describe call, so a change to its merging or clipping
 * shows in each of them.
 */
#include "printed.h"

#include <algorithm>
#include <map>
#include <sstream>

Printed Print(std::string_view bytes, const PaperSetup& setup, std::size_t piece)
{
    Printed printed = PrintInModelUnits(bytes, setup, piece);
    for (Page& page : printed.pages) page = PageInTestUnits(page);
    return printed;
}

Printed PrintInModelUnits(std::string_view bytes, const PaperSetup& setup, std::size_t piece)
{
    Printed printed;
    PrinterSinks sinks;
    sinks.page = [&](const Page& page) { printed.pages.push_back(page); };
    sinks.warning = [&](const PrinterWarning& w) { printed.warnings.push_back(w); };
    PrinterModel printer;
    StartPrinter(printer, setup, sinks);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // A piece of 0 means the whole stream. For an empty stream it stays 0, which is harmless
    // because the loop below then never runs. Ten bytes in pieces of 4 are fed as 4, 4 and 2.
    if (piece == 0) piece = bytes.size();
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        FeedPrinter(printer, data + at, std::min(piece, bytes.size() - at));
    EndPrinter(printer);
    return printed;
}

// The glyphs point at runs inside the given Printed, so it must outlive any use of their run
// field. The position is worked out from the run's start: with x 180, advance 72 and gap 0, the
// third character lies at 180 + 2 * 72 = 324.
std::vector<Glyph> Find(const Printed& printed, char32_t c)
{
    std::vector<Glyph> found;
    for (const Page& page : printed.pages)
        for (const TextRun& run : page.texts)
            for (std::size_t i = 0; i < run.text.size(); ++i)
                if (run.text[i] == c)
                    found.push_back({page.number, run.x + std::int32_t(i) * (run.advance + run.gap), run.baseline, &run});
    return found;
}

std::u32string PageText(const Page& page)
{
    std::u32string text;
    for (const TextRun& run : page.texts) text += run.text + U"|";
    return text;
}

std::vector<Box> DotBoxes(const Page& page)
{
    std::vector<Box> boxes;
    // The maps start afresh for each raster, so boxes of different rasters never join, even where
    // they touch.
    for (const DotRaster& r : page.dots) {
        // The boxes whose bottom is the row's top, by their left edge.
        std::map<std::int32_t, std::size_t> open, next;
        for (std::int32_t row = 0; row < r.rows; ++row) {
            // The products are taken in 64 bits, since row times cell height could overflow 32,
            // and are narrowed only after clipping to the sheet.
            const std::int64_t top = std::max<std::int64_t>(r.top + std::int64_t(row) * r.cellHeight, 0);
            const std::int64_t bottom = std::min<std::int64_t>(r.top + std::int64_t(row + 1) * r.cellHeight, page.height);
            next.clear();
            for (std::int32_t c = 0; c < r.columns;) {
                if (!CellSet(r, c, row)) {
                    ++c;
                    continue;
                }
                std::int32_t end = c;
                while (end < r.columns && CellSet(r, end, row)) ++end;
                const std::int64_t left = std::max<std::int64_t>(r.left + std::int64_t(c) * r.cellWidth, 0);
                const std::int64_t right = std::min<std::int64_t>(r.left + std::int64_t(end) * r.cellWidth, page.width);
                // Step past the run before the off-sheet check, or its continue would find the
                // same run forever.
                c = end;
                if (left >= right || top >= bottom) continue;
                // A run extends the box above only if left edge and width both match. Two rows of
                // 15 at 270 and 285 with equal runs become one box 30 high; a wider second run
                // starts a box of its own.
                const auto above = open.find(std::int32_t(left));
                if (above != open.end() && boxes[above->second].width == right - left &&
                    boxes[above->second].y + boxes[above->second].height == top) {
                    boxes[above->second].height += std::int32_t(bottom - top);
                    next[std::int32_t(left)] = above->second;
                    continue;
                }
                next[std::int32_t(left)] = boxes.size();
                boxes.push_back(
                    Box{std::int32_t(left), std::int32_t(top), std::int32_t(right - left), std::int32_t(bottom - top), r.color});
            }
            // Only the row just done can be extended, so an empty row between two equal runs
            // leaves two boxes.
            open.swap(next);
        }
    }
    return boxes;
}

bool Inked(const Page& page, std::int32_t x, std::int32_t y)
{
    // Right and bottom edges are exclusive: a box at 180, 12 wide, covers 180 to 191. The boxes
    // are built anew on each call, which is slow in a loop over a crowded page.
    for (const Box& b : DotBoxes(page))
        if (x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height) return true;
    return false;
}

std::string Describe(const Page& page)
{
    std::ostringstream out;
    out << "page " << page.number << ' ' << page.width << 'x' << page.height << '\n';
    for (const TextRun& r : page.texts) {
        out << "text " << r.x << ',' << r.baseline << " a" << r.advance << " g" << r.gap << " s" << r.size << ' '
            << r.bold << r.italic << int(r.color);
        for (char32_t c : r.text) out << ' ' << std::uint32_t(c);
        out << '\n';
    }
    // Kept in a named vector because the loop takes its address, and that address also decides
    // between the two labels.
    const std::vector<Box> dots = DotBoxes(page);
    for (const auto* list : {&page.rules, &dots})
        for (const Box& b : *list)
            out << (list == &page.rules ? "rule " : "dots ") << b.x << ',' << b.y << ' ' << b.width << 'x' << b.height
                << ' ' << int(b.color) << '\n';
    return out.str();
}
