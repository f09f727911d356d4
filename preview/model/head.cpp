/*
 * Turns decoded characters, dots and movement commands into items on a long paper strip. Printed
 * characters collect into runs in the current line, and image dots into one raster per ink, while
 * the head position advances. CommitLine places the collected line on the strip, and the carriage
 * return and every downward or upward feed go through it before the head moves. The top of form
 * then follows the head down, and sheets wholly above it, less the reach of a tall glyph, are
 * handed to the page sink. That order matters: a line still uncommitted then would belong to
 * sheets already gone.
 */
#include "head.h"

#include <algorithm>

namespace {
bool DoubleWidth(const PrintModes& m) { return m.doubleWidth || m.lineDoubleWidth; }

// ESC X's point size scales the glyphs and where they sit, never the line.
ScriptMetrics Metrics(const PrintModes& m)
{
    // Size and baseline grow by the same factor, multiplied before dividing to keep precision. A
    // 24-point superscript without double height comes out at 8 * 24 / 12 = 16 points.
    const ScriptMetrics base = scriptMetrics[int(m.script)];
    const std::int64_t scale = m.doubleHeight ? 2 : 1, normal = scriptMetrics[0].size;
    const std::int64_t point = m.pointSize ? m.pointSize : normal;
    return {std::int32_t(base.size * scale * point / normal), std::int32_t(base.baseline * scale * point / normal)};
}

// The em a score line is drawn for: the point size's, whatever the script.
std::int32_t ScoreSize(const PrintModes& m) { return m.pointSize ? m.pointSize : scriptMetrics[0].size; }

bool AnyScore(const ScoreLines& scores) { return scores[0] || scores[1] || scores[2]; }

// One score line of a run, as rules: single or double, whole or broken into
// a dash a character. False once the sheets hold all they may.
bool PlaceScore(PrinterState& s, const LineText& t, Score kind)
{
    const std::uint8_t style = t.scores[std::size_t(kind)];
    const TextRun& r = t.run;
    const std::int32_t thickness = std::max(1, t.scoreSize / 12);
    std::int64_t top = t.baseline + t.scoreSize / 12;                                  // under
    if (kind == Score::Through) top = t.baseline - t.scoreSize * 3 / 10 - thickness / 2;
    if (kind == Score::Over) top = t.baseline - GlyphAscent(t.scoreSize) - thickness;
    const bool doubled = style == 2 || style == 6, broken = style == 5 || style == 6;
    const std::int32_t height = doubled ? std::max(1, thickness / 2) : thickness;
    // With 3 characters, an advance of 10 and a gap of 2, a whole line is 3 * 10 + 2 * 2 = 34
    // wide, with no gap after the last character; a broken one is dashes 6 wide at 0, 12 and 24.
    const std::int64_t n = r.text.size(), step = std::int64_t(r.advance) + r.gap;
    const std::int64_t pieces = broken ? n : 1;
    for (std::int64_t i = 0; i < pieces; ++i) {
        const std::int64_t x = r.x + i * step;
        const std::int64_t width = broken ? r.advance * 2 / 3 : n * r.advance + (n - 1) * r.gap;
        for (int line = 0; line < (doubled ? 2 : 1); ++line) {
            // Tested before each rule, so a broken or double line may stop part way, keeping the
            // rules already placed.
            if (s.strip.itemsHeld >= maxItemsHeld) return false;
            PlaceRule(s.strip, StripBox{std::int32_t(x), std::int32_t(std::min<std::int64_t>(width, INT32_MAX)), height,
                                        top + line * thickness, r.color});
        }
    }
    return true;
}

// A superscript right after a subscript has the same size but another
// baseline: it starts a run of its own.
bool SameStyle(const LineText& t, const TextRun& run, std::int64_t baseline, const ScoreLines& scores)
{
    // The horizontal position is not compared: a run is closed by any move, so an open one ends
    // where the head stands.
    const TextRun& r = t.run;
    return t.scores == scores && t.baseline == baseline && r.advance == run.advance && r.gap == run.gap && r.size == run.size &&
           r.bold == run.bold && r.italic == run.italic && r.serif == run.serif && r.color == run.color;
}

bool Blank(const std::u32string& text)
{
    return std::all_of(text.begin(), text.end(), [](char32_t c) { return c == U' ' || c == U'\u00A0'; });
}

// Sheets are final once the top of form has passed them: nothing prints
// above the top of form.
void HandOnFinishedSheets(PrinterState& s)
{
    HandOnSheetsAbove(s.strip, s.head.topOfForm - reachAboveHead, s.sinks->page);
}

// The top of form follows the head down the strip.
void FollowTopOfForm(PrinterState& s)
{
    Head& h = s.head;
    const std::int64_t length = s.modes.pageLength;
    // Moves by whole pages only: with a length of 100, a top of 0 and the head at 250, the top
    // becomes 200. The length is a divisor and must be above 0.
    if (h.y >= h.topOfForm + length) h.topOfForm += (h.y - h.topOfForm) / length * length;
}

// From the page the head is on: a page length made shorter (ESC @) never
// sends the head back up.
void NextTopOfForm(PrinterState& s)
{
    // With a length of 100, a top of 0 and the head at 250, this gives 200 and the next top is
    // 300. Without it the head would go to 100.
    FollowTopOfForm(s);
    s.head.topOfForm += s.modes.pageLength;
    s.head.y = s.head.topOfForm;
}

// LF, VT and FF end one-line double width and return the carriage.
void EndLine(PrinterState& s)
{
    s.modes.lineDoubleWidth = false;
    MoveHeadAcross(s, s.modes.leftMargin);
    HandOnFinishedSheets(s);
}
}  // namespace

std::int32_t PitchColumn(const PrintModes& m)
{
    // A set xPitch wins over pitch and condensed alike; 15 per inch has no condensed form here.
    if (m.xPitch) return m.xPitch;
    switch (m.pitch) {
    case Pitch::Pica: return m.condensed ? UnitsPerInchX * 7 / 120 : UnitsPerInchX / 10;
    case Pitch::Elite: return m.condensed ? UnitsPerInchX / 20 : UnitsPerInchX / 12;
    case Pitch::Fifteen: return UnitsPerInchX / 15;
    }
    return UnitsPerInchX / 10;
}

std::int32_t CharacterAdvance(const PrintModes& m)
{
    // The motion index replaces the pitch for characters alone, so tabs counted in PitchColumn
    // keep their width. Both kinds of double width together still only double once.
    return (m.motionIndex ? m.motionIndex : PitchColumn(m)) * (DoubleWidth(m) ? 2 : 1);
}

std::int32_t CharacterGap(const PrinterState& s)
{
    return s.modes.extraSpace * (UnitsPerInchX / 120) * (DoubleWidth(s.modes) ? 2 : 1);
}

void Warn(PrinterState& s, std::int64_t offset, std::string text)
{
    if (s.sinks->warning) s.sinks->warning(PrinterWarning{offset, std::move(text)});
}

void WarnDrawnOtherwise(PrinterState& s, DrawnOtherwise kind, std::int64_t offset, std::string text)
{
    // One flag per kind: a second warning of the same kind is dropped even if its text differs.
    if (s.warnedDrawnOtherwise[std::size_t(kind)]) return;
    s.warnedDrawnOtherwise[std::size_t(kind)] = true;
    Warn(s, offset, std::move(text));
}

bool RoomForItem(PrinterState& s)
{
    // A text run may bring its score lines: counted as two (their rules
    // stop at the bound too).
    const std::size_t held = s.strip.itemsHeld + 2 * s.line.texts.size();
    if (held < maxItemsHeld) return true;
    if (!s.capWarned)
        Warn(s, s.reader.offset,
             "more than " + std::to_string(maxItemsHeld) + " text runs on one page, the rest dropped");
    // CommitLine shares this flag, so the message comes once whichever of the two meets the bound
    // first.
    s.capWarned = true;
    return false;
}

void WarnCoarseDots(PrinterState& s)
{
    if (!s.warnedCoarseDots) Warn(s, s.reader.offset, "dots on too fine a grid for one sheet, moved to the nearest cells");
    s.warnedCoarseDots = true;
}

void AddLineDots(PrinterState& s, const DotRaster& dots)
{
    auto line = std::find_if(s.line.dots.begin(), s.line.dots.end(),
                             [&](const DotRaster& r) { return r.color == dots.color; });
    if (line == s.line.dots.end()) line = s.line.dots.insert(line, DotRaster{});
    // Every image of the line hangs from the same head position.
    const UnitArea reach{0, s.head.y, s.setup.sheetWidth, s.head.y + imageReach};
    const bool exact = AddDots(*line, dots, 0, reach, mostDotCells);
    // A raster still without a cell width took in no dots and must not stay on the line as an
    // empty entry.
    if (line->cellWidth == 0) s.line.dots.erase(line);
    if (!exact) WarnCoarseDots(s);
}

void AddLineDots(PrinterState& s, DotRaster&& dots)
{
    const bool first = std::none_of(s.line.dots.begin(), s.line.dots.end(),
                                    [&](const DotRaster& r) { return r.color == dots.color; });
    // A named rvalue reference is an lvalue, so the other branch reaches the merging overload and
    // not this one again.
    if (first && dots.cellWidth > 0) s.line.dots.push_back(std::move(dots));
    else AddLineDots(s, static_cast<const DotRaster&>(dots));
}

void PrintGlyph(PrinterState& s, PrintedGlyph glyph)
{
    if (!glyph.code) return;
    const PrintModes& m = s.modes;
    // A character that would pass the right margin starts the next line.
    if (s.head.x + CharacterAdvance(m) > m.rightMargin && s.head.x > m.leftMargin) LineFeed(s);

    const ScriptMetrics metrics = Metrics(m);
    TextRun style;
    // Computed after the wrap above, since LineFeed ends one-line double width and m refers to the
    // live modes.
    style.advance = CharacterAdvance(m);
    style.gap = CharacterGap(s);
    style.size = metrics.size;
    style.bold = m.emphasized || m.doubleStrike;
    if (m.emphasized && m.doubleStrike)
        WarnDrawnOtherwise(s, DrawnOtherwise::DoubleStrikeOnBold, s.reader.offset, "double strike on bold drawn as bold");
    style.italic = m.italic || glyph.italic;
    // Draft and sans serif in the family's own face, Roman (and the other
    // letter-quality faces) in a serif one.
    style.serif = m.letterQuality && m.typeface != 1;
    style.color = m.color;

    Line& line = s.line;
    const std::int64_t baseline = s.head.y + metrics.baseline;
    // An open run implies that texts is not empty, which back() relies on. Lengthening a run adds
    // no item, so the bound is not asked.
    if (line.runOpen && SameStyle(line.texts.back(), style, baseline, m.scores)) {
        line.texts.back().run.text.push_back(glyph.code);
    } else if (RoomForItem(s)) {
        style.x = s.setup.offsetX + s.head.x;
        style.text.assign(1, glyph.code);
        line.texts.push_back(LineText{std::move(style), baseline, m.scores, ScoreSize(m)});
    } else {
        // A dropped character still takes its width, so what follows keeps its place. The run is
        // closed, or a later character of the same style would be joined on where the dropped one
        // belonged.
        line.runOpen = false;
        s.head.x += CharacterAdvance(m) + CharacterGap(s);
        return;
    }
    line.runOpen = true;
    // Set directly, as MoveHeadAcross would end the run after each character.
    s.head.x += CharacterAdvance(m) + CharacterGap(s);
}

void CommitLine(PrinterState& s)
{
    for (const LineText& t : s.line.texts) {
        const TextRun& r = t.run;
        // Spaces have already done their work by moving the head; they are placed only when a
        // score line runs along them.
        if (!AnyScore(t.scores) && Blank(r.text)) continue;
        PlaceText(s.strip, r, t.baseline, t.baseline - GlyphAscent(r.size), t.baseline + GlyphDescent(r.size));
        for (const Score kind : {Score::Under, Score::Through, Score::Over})
            if (t.scores[std::size_t(kind)] && !PlaceScore(s, t, kind) && !s.capWarned) {
                s.capWarned = true;
                Warn(s, s.reader.offset, "more than " + std::to_string(maxItemsHeld) + " text runs on one page, the rest dropped");
            }
    }
    for (const DotRaster& dots : s.line.dots)
        if (!PlaceDots(s.strip, dots)) WarnCoarseDots(s);
    // The line is left empty, so committing again places nothing and callers need not check first.
    CancelLine(s);
}

void CancelLine(PrinterState& s)
{
    s.line.texts.clear();
    s.line.dots.clear();
    s.line.runOpen = false;
}

void CarriageReturn(PrinterState& s)
{
    CommitLine(s);
    MoveHeadAcross(s, s.modes.leftMargin);
}

void LineFeed(PrinterState& s)
{
    CommitLine(s);
    s.head.y += s.modes.lineSpacing;
    FollowTopOfForm(s);
    const std::int64_t skip = s.modes.skipOverPerforation;
    if (skip > 0 && s.head.y - s.head.topOfForm >= s.modes.pageLength - skip) NextTopOfForm(s);
    EndLine(s);
}

void FormFeed(PrinterState& s)
{
    // No test for an empty page: a form feed at the top of form still moves a whole page on.
    CommitLine(s);
    NextTopOfForm(s);
    EndLine(s);
}

void VerticalTab(PrinterState& s)
{
    const std::vector<std::int64_t>& tabs = s.modes.verticalTabs;
    if (tabs.empty()) return LineFeed(s);
    FollowTopOfForm(s);
    const std::int64_t below = s.head.y - s.head.topOfForm;
    // Takes the first stop strictly below the head, so the stops must be in ascending order. With
    // stops at 10 and 20, a head at 10 goes to 20, and one at 20 feeds the form.
    const auto next = std::upper_bound(tabs.begin(), tabs.end(), below);
    if (next == tabs.end() || *next >= s.modes.pageLength) return FormFeed(s);
    CommitLine(s);
    s.head.y = s.head.topOfForm + *next;
    EndLine(s);
}

void FeedDown(PrinterState& s, std::int64_t distance)
{
    CommitLine(s);
    s.head.y += distance;
    // Unlike LineFeed, this neither skips the perforation nor ends one-line double width.
    FollowTopOfForm(s);
    HandOnFinishedSheets(s);
}

void FeedUp(PrinterState& s, std::int64_t distance)
{
    CommitLine(s);
    // Stops at the top of form, since sheets above it may already have been handed on.
    s.head.y = std::max(s.head.topOfForm, s.head.y - distance);
}

void SetPageLength(PrinterState& s, std::int64_t length)
{
    CommitLine(s);
    s.modes.pageLength = length;
    // Any earlier perforation skip is lost, so a caller that wants one must set it after this
    // call.
    s.modes.skipOverPerforation = 0;
    s.head.topOfForm = s.head.y;
    HandOnFinishedSheets(s);
}

void HorizontalTab(PrinterState& s)
{
    const PrintModes& m = s.modes;
    const std::int64_t from = s.head.x - m.leftMargin;
    std::int64_t to = -1;
    if (m.defaultTabs) {
        const std::int64_t every = 8 * PitchColumn(m);
        // Always moves on: with stops every 96 units, both 96 and 100 go to 192. Double width does
        // not widen the stops.
        to = (from / every + 1) * every;
    } else {
        const auto next = std::upper_bound(m.tabs.begin(), m.tabs.end(), from);
        if (next != m.tabs.end()) to = *next;
    }
    // With no stop left the head stays put, and MoveHeadTo likewise ignores a stop past the right
    // margin.
    if (to >= 0) MoveHeadTo(s, m.leftMargin + to);
}

void Backspace(PrinterState& s)
{
    // Steps back by the width now in force, not that of the character last printed; a step that
    // would pass the left margin is ignored.
    MoveHeadTo(s, std::int64_t(s.head.x) - CharacterAdvance(s.modes) - CharacterGap(s));
}

void MoveHeadTo(PrinterState& s, std::int64_t x)
{
    // Both margins are themselves allowed, and the test is made in 64 bits before x is narrowed.
    if (x >= s.modes.leftMargin && x <= s.modes.rightMargin) MoveHeadAcross(s, std::int32_t(x));
}

void MoveHeadAcross(PrinterState& s, std::int32_t x)
{
    // Sets x without checking the margins; MoveHeadTo is the checked way in.
    s.head.x = x;
    s.line.runOpen = false;
}
