/*
 * Carries out the printer's commands on a PrinterState. RunByte takes single codes and characters,
 * while RunEscape runs a sequence whose code and parameters the reader has already collected. Most
 * commands only change s.modes, which later characters, feeds and tabs consult; others move the
 * head or feed the paper. Commands followed by data of their own switch s.reader.mode, so that the
 * bytes after them are not taken as text. Values out of range mostly leave the setting as it was,
 * and what is skipped or drawn differently is reported through warnings.
 */
#include "preview/model/commands.h"

#include <algorithm>

#include "escape.h"
#include "escp2.h"
#include "head.h"
#include "images.h"
#include "rastergraphics.h"

namespace {
bool TwentyFourPin(const PrinterState& s) { return s.setup.family == PrinterFamily::TwentyFourPin; }

// ESC J, j and 3 count 1/216 | 1/180 in, ESC A 1/72 | 1/60 in, ESC \ 1/120 | 1/180 in.
std::int64_t FineFeed(const PrinterState& s) { return UnitsPerInchY / (TwentyFourPin(s) ? 180 : 216); }
// ESC A 12 is thus 12/72 = 1/6 in on a nine-pin printer but 12/60 = 1/5 in on a 24-pin one.
std::int64_t CoarseFeed(const PrinterState& s) { return UnitsPerInchY / (TwentyFourPin(s) ? 60 : 72); }
std::int64_t RelativeStep(const PrinterState& s) { return UnitsPerInchX / (TwentyFourPin(s) ? 180 : 120); }

// The on/off parameter of ESC W, w, -, S and t: 0 or 1, also as the digits.
int Switch(std::uint8_t n)
{
    // Both forms occur in streams, the byte 1 and the character '1'. The -1 for other values lets
    // callers keep the present setting instead of taking it as off.
    if (n == 0 || n == '0') return 0;
    if (n == 1 || n == '1') return 1;
    return -1;
}

void SetSwitch(bool& mode, std::uint8_t n)
{
    if (const int on = Switch(n); on >= 0) mode = on;
}

void WarnProportional(PrinterState& s)
{
    WarnDrawnOtherwise(s, DrawnOtherwise::Proportional, s.reader.commandOffset,
                       "proportional spacing drawn at fixed pitch");
}

// ESC k: Roman (0), sans serif (1) and Courier (2) are drawn in their kind
// of face; the others as Roman.
void SelectTypeface(PrinterState& s, std::uint8_t n)
{
    s.modes.typeface = n;
    if (n > 2)
        WarnDrawnOtherwise(s, DrawnOtherwise::Typeface, s.reader.commandOffset,
                           "ESC k " + std::to_string(n) + " typeface drawn as Roman");
}

// ESC P, M, g and ! end ESC X's pitch and ESC c's advance.
void SelectPitch(PrintModes& m, Pitch pitch)
{
    // Both overrides must go with the pitch: a leftover xPitch or motionIndex would otherwise
    // outlive the command that is meant to end it.
    m.pitch = pitch;
    m.xPitch = 0;
    m.motionIndex = 0;
}

// ESC X m nL nH: m >= 5 is 360/m characters per inch, 1 proportional; the
// point size, in half points, 8 to 32 pt (others leave it as it was).
void PitchAndPointSize(PrinterState& s, const std::uint8_t* p)
{
    PrintModes& m = s.modes;
    // An m of 36 gives 36/360 in, which is 10 characters per inch. Values 0 and 2 to 4 keep the
    // pitch, and 1 only warns, so the fixed pitch in force stays.
    if (p[0] >= 5) {
        m.xPitch = p[0] * (UnitsPerInchX / 360);
        m.motionIndex = 0;
    }
    if (p[0] == 1) WarnProportional(s);
    // UnitsPerInchY / 144 is half a point: nL = 21, nH = 0 gives 10.5 pt. The size is checked
    // before it is stored, so a bad one does not undo the pitch set above.
    const int halfPoints = p[1] + 256 * p[2];
    if (halfPoints >= 16 && halfPoints * (UnitsPerInchY / 144) <= largestPointSize) m.pointSize = halfPoints * (UnitsPerInchY / 144);
}

// ESC c nL nH: each character's advance, n/360 in, up to 3 in.
void MotionIndex(PrintModes& m, const std::uint8_t* p)
{
    const int n = p[0] + 256 * p[1];
    if (n >= 1 && n <= 1080) m.motionIndex = n * (UnitsPerInchX / 360);
}

// ESC $ counts 1/60 in, ESC \ 1/120 | 1/180 in, until ESC ( U sets the unit.
std::int64_t Across(const PrinterState& s, std::int64_t n, std::int64_t fixedStep)
{
    // Without ESC ( U the caller's fixedStep counts: ESC $ with n = 120 means 120/60 = 2 in.
    return s.modes.unitsSet ? InModelUnits(n, s.modes.horizontalUnit) : n * fixedStep;
}

// Sets all these modes together, so a clear bit turns its mode off. For n = 0x29 (0x20 + 0x08 +
// 0x01) the text is elite, emphasized and double width, while condensed, double strike, italic and
// underline end. Bit 0x02 only warns; the pitch still follows bit 0x01.
void MasterSelect(PrinterState& s, std::uint8_t n)
{
    PrintModes& m = s.modes;
    if (n & 0x02) WarnProportional(s);
    SelectPitch(m, n & 0x01 ? Pitch::Elite : Pitch::Pica);
    m.condensed = n & 0x04;
    m.emphasized = n & 0x08;
    m.doubleStrike = n & 0x10;
    m.doubleWidth = n & 0x20;
    m.italic = n & 0x40;
    m.scores[std::size_t(Score::Under)] = n & 0x80 ? 1 : 0;
}

// The values of ESC D and ESC B, in ascending order; a value not above the
// one before it is left out.
template <typename T>
std::vector<T> AscendingStops(const std::uint8_t* values, int count, std::int64_t unit)
{
    std::vector<T> stops;
    // Each value is compared with the last stop kept, not with its neighbour in the list: 10, 30,
    // 20, 25, 40 gives stops at 10, 30 and 40. Zeros are dropped, which also lets EvenTabs pass
    // its unused entries.
    for (int i = 0; i < count; ++i)
        if (values[i] && (stops.empty() || T(values[i] * unit) > stops.back())) stops.push_back(T(values[i] * unit));
    return stops;
}

void SetVerticalTabs(PrintModes& m, const std::uint8_t* values, int count)
{
    // Stops are stored as distances, worked out with the line spacing of this moment; a later
    // change of spacing does not move them.
    m.verticalTabs = AscendingStops<std::int64_t>(values, count, m.lineSpacing);
}

void SetHorizontalTabs(PrintModes& m, const std::uint8_t* values, int count)
{
    // Once ESC D or ESC e has run, the default tabs no longer apply, even when the list is empty
    // and leaves no tabs at all. Columns are measured at the present pitch.
    m.defaultTabs = false;
    m.tabs = AscendingStops<std::int32_t>(values, count, PitchColumn(m));
}

// ESC e: tabs every n columns or lines, as many as the printer holds.
void EvenTabs(PrintModes& m, std::uint8_t which, std::uint8_t every)
{
    std::uint8_t values[32] = {};
    const int count = which & 1 ? 16 : 32;
    // The limit of 256 keeps each stop within a byte. With every = 8 the last is 248, so 31 of the
    // 32 entries are filled; with every = 0 they all stay zero and the tabs are cleared.
    for (int i = 0; i < count && every * (i + 1) < 256; ++i) values[i] = std::uint8_t(every * (i + 1));
    if (which & 1) SetVerticalTabs(m, values, count);
    else SetHorizontalTabs(m, values, count);
}

void SetLeftMargin(PrinterState& s, std::uint8_t n)
{
    // Together with SetRightMargin this keeps leftMargin below rightMargin; a margin that would
    // break that order is ignored. The head is moved only if it now stands left of the new margin.
    const std::int32_t margin = n * PitchColumn(s.modes);
    if (margin >= s.modes.rightMargin) return;
    s.modes.leftMargin = margin;
    if (s.head.x < margin) MoveHeadAcross(s, margin);
}

void SetRightMargin(PrinterState& s, std::uint8_t n)
{
    const std::int32_t margin = n * PitchColumn(s.modes);
    if (margin > s.modes.leftMargin) s.modes.rightMargin = margin;
}

// ESC C n: 1-127 lines; ESC C 0 n: 1-22 inches. Another value is ignored,
// as the printers ignore it.
void SetPageLengthCommand(PrinterState& s, const std::uint8_t* p)
{
    // A first byte of 0 cannot be a line count, so it marks the form in inches. At 1/6 in spacing,
    // ESC C 66 and ESC C 0 11 both give 11 in.
    const bool inches = p[0] == 0;
    const std::uint8_t n = inches ? p[1] : p[0];
    const std::int64_t length = inches ? n * std::int64_t(UnitsPerInchY) : n * s.modes.lineSpacing;
    // Lines at a spacing of 0 (ESC 3 0) make a page of no length: ignored too.
    if (n == 0 || n > (inches ? 22 : 127) || length == 0) {
        if (s.warnedEscape['C']) return;
        s.warnedEscape['C'] = true;
        return Warn(s, s.reader.commandOffset,
                    std::string(inches ? "ESC C 0 " : "ESC C ") + std::to_string(n) + " page length out of range, ignored");
    }
    SetPageLength(s, length);
}

void SkipOverPerforation(PrinterState& s, std::uint8_t n)
{
    // The skip must leave room on the page for printing. A zero is ignored here, so ESC O is what
    // turns the skip off.
    const std::int64_t skip = n * s.modes.lineSpacing;
    if (skip > 0 && skip < s.modes.pageLength) s.modes.skipOverPerforation = skip;
}

// Names a command the model skips, once per kind.
void WarnSkipped(PrinterState& s, std::bitset<256>& warned, std::uint8_t kind, const std::string& text)
{
    if (warned[kind]) return;
    warned[kind] = true;
    Warn(s, s.reader.commandOffset, text);
}

void StartImageCommand(PrinterState& s, std::optional<ImageMode> mode, std::uint8_t m, std::int64_t columns,
                       std::uint8_t unknownBytesPerColumn)
{
    if (!mode) {
        WarnSkipped(s, s.warnedImageMode, m,
                    CommandName(s.reader.code) + " image mode " + std::to_string(m) + " not known, skipped");
        // With no pins nothing is to be drawn, but the guessed bytes per column still tell how
        // much data to pass over, so that it is not printed as text.
        mode = ImageMode{0, unknownBytesPerColumn, 0, 0};
    }
    // With no columns no data follows; entering Parse::Image would make the reader wait for bytes
    // that belong to the text.
    if (columns == 0) return;
    StartImage(s, *mode, mode->pins > 0, columns);
    s.reader.mode = Parse::Image;
}

void StartDownload(PrinterState& s, const std::uint8_t* p)
{
    WarnSkipped(s, s.warnedEscape, '&', "ESC & downloaded characters not drawn, skipped");
    s.reader.download = DownloadInProgress{};
    // p[1] and p[2] are the first and last character codes, both included: 65 to 90 is 26
    // characters. A reversed range counts as none, and the reader stays in its mode.
    s.reader.download.charactersLeft = p[2] >= p[1] ? p[2] - p[1] + 1 : 0;
    if (s.reader.download.charactersLeft > 0) s.reader.mode = Parse::Download;
}

void PrintCharacter(PrinterState& s, std::uint8_t byte)
{
    const std::uint8_t low = byte & 0x7F;
    // Only bytes whose low seven bits are printable are changed, so codes such as 0x85 keep their
    // high bit. Under ESC >, 0x41 becomes 0xC1, an italic A in the italic table.
    if (low >= 0x20 && low < 0x7F) {
        if (s.modes.highBit == HighBit::Cleared) byte = low;
        if (s.modes.highBit == HighBit::Set) byte = low | 0x80;
    }
    const CharacterTable table = s.modes.tables[s.modes.tableNumber];
    PrintedGlyph glyph = GlyphOf(byte, table, s.modes.nationalSet);
    // The table's own character comes first; a control symbol is the fallback, as for 0x80 to 0x9F
    // in the italic table.
    if (!glyph.code && s.modes.controlCodesPrintable) glyph = ControlGlyph(byte, table);
    PrintGlyph(s, glyph);
}
}  // namespace

// Only the modes are reset: the head's position and the record of warnings already given live
// elsewhere in s, so ESC @ does not cause old warnings to be repeated. The page length is set
// afterwards because it comes from the sheet in use.
void ResetModes(PrinterState& s)
{
    s.modes = PrintModes{};
    s.modes.pageLength = s.setup.sheetHeight;
}

void RunByte(PrinterState& s, std::uint8_t byte)
{
    PrintModes& m = s.modes;
    switch (byte) {
    case 0x08: return Backspace(s);
    case 0x09: return HorizontalTab(s);
    case 0x0A: return LineFeed(s);
    case 0x0B: return VerticalTab(s);
    case 0x0C: return FormFeed(s);
    case 0x0D: return CarriageReturn(s);
    // This is kept apart from ESC W's doubleWidth, so 0x14 below does not end a width that ESC W
    // set.
    case 0x0E: m.lineDoubleWidth = true; return;
    case 0x0F: m.condensed = true; return;
    case 0x12: m.condensed = false; return;
    case 0x14: m.lineDoubleWidth = false; return;
    case 0x18:
        CancelLine(s);
        return MoveHeadAcross(s, m.leftMargin);
    default:
        if (byte >= 0x20 && byte != 0x7F) PrintCharacter(s, byte);
        else if (m.controlCodesPrintable) PrintGlyph(s, ControlGlyph(byte, m.tables[m.tableNumber]));
    }
}

void RunEscape(PrinterState& s)
{
    PrintModes& m = s.modes;
    Reader& r = s.reader;
    const std::uint8_t* p = r.params;
    switch (r.code) {
    case 0x0E: m.lineDoubleWidth = true; break;
    case 0x0F: m.condensed = true; break;
    case ' ': m.extraSpace = p[0]; break;
    case '!': MasterSelect(s, p[0]); break;
    case '#': m.highBit = HighBit::AsSent; break;
    case '=': m.highBit = HighBit::Cleared; break;
    case '>': m.highBit = HighBit::Set; break;
    case '$': MoveHeadTo(s, m.leftMargin + Across(s, p[0] + 256 * p[1], UnitsPerInchX / 60)); break;
    // The cast makes the distance signed: bytes 136 and 255 form 65416, which becomes -120, or 1
    // in to the left on a nine-pin printer without a set unit.
    case '\\': MoveHeadTo(s, s.head.x + Across(s, std::int16_t(p[0] + 256 * p[1]), RelativeStep(s))); break;
    case '&': StartDownload(s, p); break;
    case '(': StartExtended(s, p[0], p[1] + 256 * p[2]); break;
    case 0x01:  // the job lines, @EJL ...
        r.extended = ExtendedInProgress{};
        r.mode = Parse::JobLines;
        break;
    case 'i':
        if (m.graphicsMode) StartRasterRows(s, p);
        break;
    case 'X': PitchAndPointSize(s, p); break;
    case 'c': MotionIndex(m, p); break;
    case '*':
        StartImageCommand(s, StarImageMode(p[0], s.setup.family), p[0], p[1] + 256 * p[2], GuessedBytesPerColumn(p[0]));
        break;
    case 'K': case 'L': case 'Y': case 'Z': {
        // The indexes follow the order of the letters in ESC ? below; both must change together.
        const std::uint8_t mode = m.reassignedModes[r.code == 'K' ? 0 : r.code == 'L' ? 1 : r.code == 'Y' ? 2 : 3];
        StartImageCommand(s, StarImageMode(mode, s.setup.family), mode, p[0] + 256 * p[1], GuessedBytesPerColumn(mode));
        break;
    }
    case '^': StartImageCommand(s, NinePinImageMode(p[0]), p[0], p[1] + 256 * p[2], 2); break;
    case '?': {
        static constexpr char letters[] = "KLYZ";
        for (int i = 0; i < 4; ++i)
            if (p[0] == letters[i]) m.reassignedModes[i] = p[1];
        break;
    }
    case '.': StartDotRows(s, p); break;
    case '+': m.lineSpacing = p[0] * (UnitsPerInchY / 360); break;
    case '0': m.lineSpacing = UnitsPerInchY / 8; break;
    case '1': m.lineSpacing = UnitsPerInchY * 7 / 72; break;
    case '2': m.lineSpacing = UnitsPerInchY / 6; break;
    case '3': m.lineSpacing = p[0] * FineFeed(s); break;
    case 'A': m.lineSpacing = p[0] * CoarseFeed(s); break;
    case 'J': FeedDown(s, p[0] * FineFeed(s)); break;
    case 'j': FeedUp(s, p[0] * FineFeed(s)); break;
    case '-':
        // The score is stored as a number and not a bool, so SetSwitch does not fit here.
        if (const int on = Switch(p[0]); on >= 0) m.scores[std::size_t(Score::Under)] = std::uint8_t(on);
        break;
    case '4': m.italic = true; break;
    case '5': m.italic = false; break;
    case 'E': m.emphasized = true; break;
    case 'F': m.emphasized = false; break;
    case 'G': m.doubleStrike = true; break;
    case 'H': m.doubleStrike = false; break;
    case 'W': SetSwitch(m.doubleWidth, p[0]); break;
    case 'w': SetSwitch(m.doubleHeight, p[0]); break;
    case 'S':
        if (const int which = Switch(p[0]); which >= 0) m.script = which ? Script::Sub : Script::Super;
        break;
    case 'T': m.script = Script::Normal; break;
    case 'M': SelectPitch(m, Pitch::Elite); break;
    case 'P': SelectPitch(m, Pitch::Pica); break;
    case 'g': SelectPitch(m, Pitch::Fifteen); break;
    case 'l': SetLeftMargin(s, p[0]); break;
    case 'Q': SetRightMargin(s, p[0]); break;
    case 'C': SetPageLengthCommand(s, p); break;
    case 'N': SkipOverPerforation(s, p[0]); break;
    case 'O': m.skipOverPerforation = 0; break;
    case 'D': SetHorizontalTabs(m, p, r.have); break;
    case 'B': SetVerticalTabs(m, p, r.have); break;
    case 'e': EvenTabs(m, p[0], p[1]); break;
    case 'f':
        if (p[0] & 1) {
            // Repeated line feeds, not one long feed, so each line goes through LineFeed's own
            // handling.
            for (int i = 0; i < p[1]; ++i) LineFeed(s);
        } else {
            MoveHeadTo(s, s.head.x + std::int64_t(p[1]) * (CharacterAdvance(m) + CharacterGap(s)));
        }
        break;
    case 'R':
        if (IsNationalSet(p[0])) m.nationalSet = p[0];
        break;
    case 'I': SetSwitch(m.controlCodesPrintable, p[0]); break;
    case 'x': SetSwitch(m.letterQuality, p[0]); break;
    case 'k': SelectTypeface(s, p[0]); break;
    case 'p':
        if (Switch(p[0]) == 1) WarnProportional(s);
        break;
    case 'a':
        if (p[0] >= 1 && p[0] <= 3)
            WarnDrawnOtherwise(s, DrawnOtherwise::Justification, r.commandOffset,
                               "ESC a " + std::to_string(p[0]) + " justification not drawn, left aligned");
        break;
    case 't':
        if (const int table = Switch(p[0]); table >= 0) m.tableNumber = std::uint8_t(table);
        // The mask serves both forms: 2 and '2' (0x32) give 2, 3 and '3' (0x33) give 3. Switch has
        // already dealt with tables 0 and 1.
        if (p[0] == 2 || p[0] == 3 || p[0] == '2' || p[0] == '3') m.tableNumber = p[0] & 3;
        break;
    case 'r':
        // The range is checked before the cast, so m.color never gets a value beyond Green from
        // here.
        if (p[0] <= std::uint8_t(InkColor::Green)) m.color = InkColor(p[0]);
        break;
    case '@':
        // The line comes first: it was begun under the old modes, which ResetModes wipes out.
        CommitLine(s);
        ResetModes(s);
        break;
    default: break;  // known, and changes nothing drawn
    }
}
