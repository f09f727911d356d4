// Any byte stream into the printer model: pages come numbered from 1 with
// everything on them inside the sheet, the model holds a bounded amount
// however long the stream, each warning is given once, and the pages do
// not depend on how the bytes arrive in pieces.
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fuzzsupport.h"
#include "head.h"
#include "preview/model/printer.h"
#include "printerstate.h"

namespace {
struct Run {
    std::vector<std::string> pages;
    std::vector<PrinterWarning> warnings;
};

void ExpectInside(const Page& page, const Box& b)
{
    Expect(b.width > 0 && b.height > 0, "a rule or dot run has an area");
    Expect(b.x >= 0 && b.y >= 0 && b.x + b.width <= page.width && b.y + b.height <= page.height,
           "a rule or dot run is cut by the sheet's edges");
}

// Each ink once, its raster's cells all meeting the sheet.
void ExpectRaster(const Page& page, const DotRaster& r)
{
    Expect(r.cellWidth > 0 && r.cellHeight > 0 && r.columns > 0 && r.rows > 0, "a raster has cells");
    Expect(r.words.size() == std::size_t(r.wordsPerRow) * std::size_t(r.rows), "a raster holds its rows");
    Expect(r.left + r.cellWidth > 0 && r.left + std::int64_t(r.columns - 1) * r.cellWidth < page.width &&
               r.top + r.cellHeight > 0 && r.top + std::int64_t(r.rows - 1) * r.cellHeight < page.height,
           "a raster's cells meet the sheet");
    int same = 0;
    for (const DotRaster& other : page.dots) same += other.color == r.color;
    Expect(same == 1, "one raster per ink");
}

std::string Checked(const Page& page, int expectedNumber, const PaperSetup& setup)
{
    Expect(page.number == expectedNumber, "sheets come in order, numbered from 1");
    Expect(page.width == setup.sheetWidth && page.height == setup.sheetHeight, "every page is the sheet");
    Expect(page.texts.size() + page.rules.size() <= maxItemsHeld, "a page holds a bounded number of things");
    std::ostringstream out;
    out << page.number;
    for (const TextRun& r : page.texts) {
        Expect(!r.text.empty(), "a text run has characters");
        Expect(r.advance > 0 && r.gap >= 0 && r.size > 0, "a text run has a pitch and a size");
        Expect(r.x + r.advance > 0 && r.x < page.width, "a text run starts on the sheet");
        for (char32_t c : r.text) Expect(c >= 0x20 && c != 0x7F && c < 0x110000, "only printable characters are printed");
        out << 't' << r.x << ',' << r.baseline << ',' << r.advance << ',' << r.gap << ',' << r.size << r.bold << r.italic
            << int(r.color) << std::string(reinterpret_cast<const char*>(r.text.data()), r.text.size() * 4);
    }
    for (const Box& b : page.rules) {
        ExpectInside(page, b);
        out << 'b' << b.x << ',' << b.y << ',' << b.width << ',' << b.height << int(b.color);
    }
    std::int64_t cells = 0;
    for (const DotRaster& r : page.dots) {
        ExpectRaster(page, r);
        cells += std::int64_t(r.columns) * r.rows;
        out << 'd' << r.left << ',' << r.top << ',' << r.cellWidth << ',' << r.cellHeight << ',' << r.columns << ','
            << r.rows << int(r.color);
        for (std::uint32_t word : r.words) out << ' ' << word;
    }
    Expect(cells <= 2 * mostDotCells, "a sheet's dots take bounded memory");
    return out.str();
}

// Feeds the stream whole or in pieces of 1..64 bytes, checking after each
// piece that the model holds no more than the current sheets.
Run Feed(std::string_view stream, const PaperSetup& setup, bool whole, std::uint32_t seed)
{
    Run run;
    PrinterSinks sinks;
    sinks.page = [&](const Page& page) {
        run.pages.push_back(Checked(page, int(run.pages.size() + 1), setup));
    };
    sinks.warning = [&](const PrinterWarning& w) { run.warnings.push_back(w); };
    PrinterModel printer;
    StartPrinter(printer, setup, sinks);
    const auto* data = reinterpret_cast<const std::uint8_t*>(stream.data());
    for (std::size_t at = 0; at < stream.size();) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t piece = whole ? stream.size() : std::min<std::size_t>(1 + (seed >> 16) % 64, stream.size() - at);
        FeedPrinter(printer, data + at, piece);
        at += piece;
        const PrinterState& s = *printer.state;
        Expect(s.strip.itemsHeld <= maxItemsHeld && s.line.texts.size() <= maxItemsHeld && s.line.dots.size() <= 7,
               "the model holds a bounded number of things");
        // Held: the sheets from just above the top of form down to what
        // the head printed last, as far below it as anything reaches.
        Expect(s.head.y >= s.head.topOfForm, "the head never rises above its top of form");
        const std::int64_t reach = s.head.y - s.head.topOfForm + reachAboveHead + reachBelowHead;
        Expect(std::int64_t(s.strip.pending.size()) <= reach / s.setup.sheetHeight + 2,
               "only the sheets the head can still reach are held");
    }
    EndPrinter(printer);
    Expect(!run.pages.empty(), "every stream gives a page");
    return run;
}

void ExpectWarnings(const Run& run, std::size_t size)
{
    std::set<std::string> seen;
    for (const PrinterWarning& w : run.warnings) {
        Expect(w.offset >= -1 && w.offset < std::int64_t(size), "a warning's offset lies in the stream");
        Expect(seen.insert(w.text).second, "each warning is given once");
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    PaperSetup setup;
    setup.family = data[0] & 1 ? PrinterFamily::TwentyFourPin : PrinterFamily::NinePin;
    // Small sheets too, so that short inputs reach the perforations.
    if (data[0] & 2) setup.sheetHeight = UnitsPerInchY / 2;
    if (data[0] & 4) setup.offsetY = 0;
    const std::uint32_t seed = data[1];
    const std::string_view stream(reinterpret_cast<const char*>(data + 2), size - 2);

    const Run whole = Feed(stream, setup, true, seed);
    ExpectWarnings(whole, stream.size());
    const Run pieces = Feed(stream, setup, false, seed);
    Expect(whole.pages == pieces.pages, "the pages do not depend on how the bytes arrive");
    Expect(whole.warnings.size() == pieces.warnings.size(), "nor do the warnings");
    DetectFamily(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
    return 0;
}
