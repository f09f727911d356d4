#include "escp2.h"

#include <algorithm>
#include <cstring>

#include "cp437.h"
#include "escape.h"
#include "head.h"

namespace {
std::int64_t U16(const std::uint8_t* b) { return b[0] + 256 * b[1]; }
std::int64_t S16(const std::uint8_t* b) { return std::int16_t(std::uint16_t(U16(b))); }
std::int64_t U32(const std::uint8_t* b) { return U16(b) + 65536 * U16(b + 2); }
std::int64_t S32(const std::uint8_t* b) { return std::int32_t(std::uint32_t(U32(b))); }
// The two- or four-byte value of ESC ( C, V and v; none for another length.
std::optional<std::int64_t> Value(const std::uint8_t* b, std::int64_t length, bool isSigned)
{
    if (length == 2) return isSigned ? S16(b) : U16(b);
    if (length == 4) return isSigned ? S32(b) : U32(b);
    return std::nullopt;
}

// The ESC ( commands that only set the printing up: MicroWeave, dot size,
// colour or monochrome, print method, paper size, print speed.
constexpr char setUpCommands[] = "ieKmSsP";
// The ones the model reads; their parameters are short.
constexpr char readCommands[] = "UCcVv$\\GDr-t";

void WarnOnce(PrinterState& s, std::uint8_t code, const std::string& text)
{
    if (s.warnedExtended[code]) return;
    s.warnedExtended[code] = true;
    Warn(s, s.reader.commandOffset, text);
}

std::string Name(std::uint8_t code) { return "ESC ( " + CommandName(code).substr(4); }

// Down to y on the strip, or up to it but never above the top of form; a
// move past the page's end is ignored, as the printers ignore it.
void MoveHeadDown(PrinterState& s, std::int64_t y)
{
    if (y >= s.head.topOfForm + s.modes.pageLength)
        return WarnOnce(s, s.reader.extended.code, Name(s.reader.extended.code) + " past the end of the page, ignored");
    if (y >= s.head.y) FeedDown(s, y - s.head.y);
    else FeedUp(s, s.head.y - y);
}

// ESC ( U 1 0 m: m/3600 in each way; ESC ( U 5 0 P V H mL mH: P, V and H
// over the base.
void SetUnits(PrinterState& s, const std::uint8_t* b, std::int64_t length)
{
    PrintModes& m = s.modes;
    std::int64_t page = 0, down = 0, across = 0, base = 3600;
    if (length == 1) page = down = across = b[0];
    else if (length == 5) page = b[0], down = b[1], across = b[2], base = U16(b + 3);
    else return WarnOnce(s, 'U', "ESC ( U of " + std::to_string(length) + " bytes not known, skipped");
    if (page == 0 || down == 0 || across == 0 || base == 0)
        return WarnOnce(s, 'U', "ESC ( U unit of 0 ignored");
    m.unitsSet = true;
    m.pageUnit = UnitOf(page, base, UnitsPerInchY);
    m.verticalUnit = UnitOf(down, base, UnitsPerInchY);
    m.horizontalUnit = UnitOf(across, base, UnitsPerInchX);
}

// ESC ( C: the page length, up to 22 in as the printers take it.
void SetPageLengthInUnits(PrinterState& s, const std::uint8_t* b, std::int64_t length)
{
    const std::optional<std::int64_t> n = Value(b, length, false);
    const std::int64_t units = n ? InModelUnits(*n, s.modes.pageUnit) : 0;
    if (units <= 0 || units > 22 * std::int64_t(UnitsPerInchY))
        return WarnOnce(s, 'C', "ESC ( C page length out of range, ignored");
    s.modes.topMargin = 0;
    SetPageLength(s, units);
}

// ESC ( c: the top and bottom margins from the top of form; the bottom one
// sends the lines that reach it to the next top of form, as ESC N does.
void SetPageFormat(PrinterState& s, const std::uint8_t* b, std::int64_t length)
{
    if (length != 4 && length != 8) return WarnOnce(s, 'c', "ESC ( c of " + std::to_string(length) + " bytes not known, skipped");
    const std::int64_t top = length == 4 ? U16(b) : S32(b), bottom = length == 4 ? U16(b + 2) : S32(b + 4);
    PrintModes& m = s.modes;
    // A driver may set a top margin above the top of form, where the
    // printer's own margin is: the top of form is the highest it reaches.
    const std::int64_t topUnits = std::max<std::int64_t>(0, InModelUnits(top, m.pageUnit));
    const std::int64_t bottomUnits = InModelUnits(bottom, m.pageUnit);
    if (bottomUnits <= topUnits || topUnits >= m.pageLength)
        return WarnOnce(s, 'c', "ESC ( c margins out of range, ignored");
    m.topMargin = topUnits;
    m.skipOverPerforation = bottomUnits < m.pageLength ? m.pageLength - bottomUnits : 0;
}

void SetScoreLine(PrinterState& s, const std::uint8_t* b, std::int64_t length)
{
    if (length != 3 || b[0] != 1 || b[1] < 1 || b[1] > 3) return;
    const std::uint8_t style = b[2];
    if (style <= 2 || style == 5 || style == 6) s.modes.scores[b[1] - 1] = style;
}

void AssignTable(PrinterState& s, const std::uint8_t* b, std::int64_t length)
{
    if (length != 3 || b[0] > 3) return;
    if (const std::optional<CharacterTable> table = CodePageTable(b[1], b[2])) {
        s.modes.tables[b[0]] = *table;
    } else {
        WarnOnce(s, 't', "ESC ( t code page " + std::to_string(b[1]) + " " + std::to_string(b[2]) +
                             " not known, PC437 in its place");
        s.modes.tables[b[0]] = CharacterTable::Graphics;
    }
}

// ESC ( D r v h: the raster unit 1/r in, ESC i's rows v and dots h of it
// apart, at most 255/3600 in as ESC . has them (so that a band of rows
// stays within a few sheets).
void SetRasterUnit(PrinterState& s, const std::uint8_t* b, std::int64_t length)
{
    if (length != 4) return;
    const std::int64_t base = U16(b);
    if (base == 0 || b[2] == 0 || b[3] == 0) return WarnOnce(s, 'D', "ESC ( D raster unit of 0 ignored");
    if (std::max(b[2], b[3]) * 3600 > 255 * base) return WarnOnce(s, 'D', "ESC ( D spacing out of range, ignored");
    s.modes.rasterDown = UnitOf(b[2], base, UnitsPerInchY);
    s.modes.rasterAcross = UnitOf(b[3], base, UnitsPerInchX);
}

void RunExtended(PrinterState& s)
{
    const ExtendedInProgress& e = s.reader.extended;
    PrintModes& m = s.modes;
    const std::uint8_t* b = e.body;
    const std::int64_t length = e.length;
    switch (e.code) {
    case 'U': return SetUnits(s, b, length);
    case 'C': return SetPageLengthInUnits(s, b, length);
    case 'c': return SetPageFormat(s, b, length);
    case 'V':
        if (const std::optional<std::int64_t> n = Value(b, length, false))
            MoveHeadDown(s, s.head.topOfForm + m.topMargin + InModelUnits(*n, m.verticalUnit));
        return;
    case 'v':
        if (const std::optional<std::int64_t> n = Value(b, length, true))
            MoveHeadDown(s, s.head.y + InModelUnits(*n, m.verticalUnit));
        return;
    case '$':
        if (length == 4) MoveHeadTo(s, m.leftMargin + InModelUnits(U32(b), m.horizontalUnit));
        return;
    case '\\':
        if (length != 4) return;
        if (U16(b) == 0) return WarnOnce(s, '\\', "ESC ( \\ unit of 0 ignored");
        MoveHeadTo(s, s.head.x + InModelUnits(S16(b + 2), UnitOf(1, U16(b), UnitsPerInchX)));
        return;
    case 'G':
        if (length == 1 && b[0] == 1) m.graphicsMode = true;
        return;
    case 'D': return SetRasterUnit(s, b, length);
    case 'r':
        // d c: the light inks print as their colour.
        if (length == 2 && (b[1] <= 2 || b[1] == 4)) m.color = InkColor(b[1]);
        return;
    case '-': return SetScoreLine(s, b, length);
    case 't': return AssignTable(s, b, length);
    default: return;
    }
}

void StartSkip(PrinterState& s, std::int64_t count)
{
    s.reader.skipLeft = count;
    if (count > 0) s.reader.mode = Parse::Skip;
}
}  // namespace

void StartExtended(PrinterState& s, std::uint8_t code, std::int64_t length)
{
    ExtendedInProgress& e = s.reader.extended;
    e = ExtendedInProgress{};
    e.code = code;
    e.length = length;
    if (code == '^') {
        if (length > 0) s.reader.mode = Parse::PrintData;
        return;
    }
    if (code == 'R') {
        e.skipLeft = length;
        s.reader.mode = Parse::Remote;
        return;
    }
    if (code != 0 && std::strchr(setUpCommands, code)) return StartSkip(s, length);
    if (code == 0 || !std::strchr(readCommands, code)) {
        WarnOnce(s, code, Name(code) + " not known, skipped");
        return StartSkip(s, length);
    }
    if (length == 0) return RunExtended(s);
    s.reader.mode = Parse::ExtendedBody;
}

void TakeExtendedByte(PrinterState& s, std::uint8_t byte)
{
    ExtendedInProgress& e = s.reader.extended;
    if (e.have < std::int64_t(sizeof e.body)) e.body[e.have] = byte;
    if (++e.have < e.length) return;
    s.reader.mode = Parse::Text;
    if (e.length > std::int64_t(sizeof e.body))
        return WarnOnce(s, e.code, Name(e.code) + " of " + std::to_string(e.length) + " bytes not known, skipped");
    RunExtended(s);
}

void TakePrintDataByte(PrinterState& s, std::uint8_t byte)
{
    ExtendedInProgress& e = s.reader.extended;
    if (++e.have >= e.length) s.reader.mode = Parse::Text;
    const PrintModes& m = s.modes;
    const CharacterTable table = m.tables[m.tableNumber];
    PrintedGlyph glyph = GlyphOf(byte, table, m.nationalSet);
    // Control codes too, as code page 437 draws them.
    if (!glyph.code) glyph = byte < 0x20 ? PrintedGlyph{Cp437ToUnicode(byte), false} : ControlGlyph(byte, table);
    PrintGlyph(s, glyph);
}

void TakeRemoteByte(PrinterState& s, std::uint8_t byte)
{
    ExtendedInProgress& e = s.reader.extended;
    if (e.skipLeft > 0) {
        --e.skipLeft;
        return;
    }
    e.header[e.have++] = byte;
    if (e.have < 4) return;
    e.have = 0;
    if (e.header[0] == 0x1B && e.header[1] == 0 && e.header[2] == 0 && e.header[3] == 0) s.reader.mode = Parse::Text;
    else e.skipLeft = U16(e.header + 2);
}

bool TakeJobLineByte(PrinterState& s, std::uint8_t byte)
{
    ExtendedInProgress& e = s.reader.extended;
    if (e.have == 0 && byte != '@') {  // at the start of a line that is no job line
        s.reader.mode = Parse::Text;
        return false;
    }
    e.have = byte == '\n' ? 0 : 1;
    return true;
}

void NoteForeignLanguage(PrinterState& s, std::uint8_t byte)
{
    Reader& r = s.reader;
    if (r.offset < std::int64_t(sizeof r.opening)) r.opening[r.offset] = byte;
    const std::uint8_t* o = r.opening;
    const char* language = nullptr;
    if (r.offset == 1 && o[0] == '%' && o[1] == '!') language = "PostScript";
    if (r.offset == 3 && std::memcmp(o, "%PDF", 4) == 0) language = "PDF";
    if (r.offset == 3 && o[0] == 0x1B && o[1] == 'E' && o[2] == 0x1B && (o[3] == '&' || o[3] == '*')) language = "PCL";
    // ESC * r and ESC * b start and carry PCL's raster; ESC % - its job
    // language's escape (ESC %-12345X).
    if (r.mode == Parse::Params && r.have == 0 && ((r.code == '*' && (byte == 'r' || byte == 'b')) ||
                                                   (r.code == '%' && byte == '-')))
        language = r.code == '*' ? "PCL" : "PJL";
    if (language)
        WarnDrawnOtherwise(s, DrawnOtherwise::Foreign, r.offset < 4 ? 0 : r.commandOffset,
                           std::string("the input looks like ") + language + ", not an ESC/P printer stream");
}
