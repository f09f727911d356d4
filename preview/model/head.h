#pragma once
// What the head does: prints characters into the line, moves across and
// down, and prints the line onto the paper strip.
#include <cstdint>
#include <string>

#include "printerstate.h"

// Where the glyphs of each script sit and how big they are, for a head at
// y: the normal glyph's baseline lies 7/72 in below the top pin; a
// superscript's top meets the normal top, a subscript sits low on the
// baseline area. Double height doubles both.
struct ScriptMetrics {
    std::int32_t size;      // em height
    std::int32_t baseline;  // below the head
};
constexpr ScriptMetrics scriptMetrics[] = {
    {UnitsPerInchY / 6, UnitsPerInchY * 7 / 72},    // normal: 12 pt
    {UnitsPerInchY / 9, UnitsPerInchY * 7 / 108},   // superscript: two thirds
    {UnitsPerInchY / 9, UnitsPerInchY * 25 / 216},  // subscript
};
// How far a glyph reaches above and below its baseline, in ems.
constexpr std::int32_t GlyphAscent(std::int32_t size) { return size * 4 / 5; }
constexpr std::int32_t GlyphDescent(std::int32_t size) { return size / 4; }

// ESC X's largest point size, as the printers' scalable faces have it.
constexpr std::int32_t largestPointSize = 32 * UnitsPerInchY / 72;

// The most anything printed at head y reaches above it, an overscore
// included: a sheet wholly above the top of form less this is finished.
constexpr std::int32_t reachAboveHead = [] {
    std::int32_t reach = 0;
    for (const ScriptMetrics& m : scriptMetrics)
        for (int scale : {1, 2})
            for (std::int64_t point : {std::int64_t(scriptMetrics[0].size), std::int64_t(largestPointSize)}) {
                const std::int64_t size = m.size * scale * point / scriptMetrics[0].size;
                const std::int64_t r = GlyphAscent(std::int32_t(size)) + point / 12 - m.baseline * scale * point / scriptMetrics[0].size;
                if (r > reach) reach = std::int32_t(r);
            }
    return reach;
}();

// The most anything printed at head y reaches below it: the glyphs of the
// largest point size, double height, and raster rows, whose rows past it
// are left out (a print head's nozzles span far less).
constexpr std::int64_t reachBelowHead = 2 * UnitsPerInchY;

// The most text runs and rules the line and the pending sheets may hold;
// more are dropped. A real driver's sheet has far fewer: 255 columns in a
// run of its own each, over 200 overprinted lines, is 51,000. Only a hostile
// stream reaches it, which it keeps in bounded memory.
constexpr std::size_t maxItemsHeld = 250000;

void Warn(PrinterState& s, std::int64_t offset, std::string text);
// The first time only: "ESC a justification not drawn, left aligned".
void WarnDrawnOtherwise(PrinterState& s, DrawnOtherwise kind, std::int64_t offset, std::string text);
// False, with a warning the first time, when no more may be held.
bool RoomForItem(PrinterState& s);
// Warns, the first time, that dots had to go to a sheet's nearest cells.
void WarnCoarseDots(PrinterState& s);
// Adds an image's dots to the line's dots of its ink; the first of its ink
// on the line is kept as it is (a line of one image is placed straight).
void AddLineDots(PrinterState& s, const DotRaster& dots);
void AddLineDots(PrinterState& s, DotRaster&& dots);

// The width of a column of the pitch in force (margins and tabs count in it).
std::int32_t PitchColumn(const PrintModes& m);
// The width of one character, double width included.
std::int32_t CharacterAdvance(const PrintModes& m);
// ESC SP: n/120 in after each character, doubled with the character.
std::int32_t CharacterGap(const PrinterState& s);

void PrintGlyph(PrinterState& s, PrintedGlyph glyph);
void CommitLine(PrinterState& s);
void CancelLine(PrinterState& s);

void CarriageReturn(PrinterState& s);
void LineFeed(PrinterState& s);
void FormFeed(PrinterState& s);
void VerticalTab(PrinterState& s);
// ESC J and ESC j: one move, the carriage stays where it is.
void FeedDown(PrinterState& s, std::int64_t distance);
void FeedUp(PrinterState& s, std::int64_t distance);
// Sets the page length; the head's line becomes the top of form.
void SetPageLength(PrinterState& s, std::int64_t length);

void HorizontalTab(PrinterState& s);
void Backspace(PrinterState& s);
// Moves to x from column 0 if it lies within the margins; else stays.
void MoveHeadTo(PrinterState& s, std::int64_t x);
// Any move other than printing the next character ends the text run.
void MoveHeadAcross(PrinterState& s, std::int32_t x);
