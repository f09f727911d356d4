#include "preview/model/printer.h"

#include <algorithm>

#include "preview/model/commands.h"
#include "escape.h"
#include "escp2.h"
#include "head.h"
#include "images.h"
#include "rastergraphics.h"

namespace {
// How much of a stream DetectFamily reads.
constexpr std::size_t detectionLength = 64 * 1024;

// ESC +, ESC ( (ESC ( G and ESC ( U among them), ESC . and ESC * with
// m >= 32 are the 24-pin and ESC/P 2 printers' alone (ESC i is raster
// graphics only after ESC ( G); they tell the family as soon as they are
// seen, whole or not.
void NoteFamily(PrinterState& s)
{
    const Reader& r = s.reader;
    if (r.code == '+' || r.code == '(' || r.code == '.' || (r.code == '*' && r.have == 1 && r.params[0] >= 32))
        s.twentyFourPinSeen = true;
}

void TakeEscapeCode(PrinterState& s, std::uint8_t code)
{
    Reader& r = s.reader;
    r.code = code;
    r.have = 0;
    r.mode = Parse::Text;
    NoteFamily(s);
    EscapeCommand command = EscapeCommandOf(code);
    // ESC i r c b nL nH mL mH: raster rows, in graphics mode.
    if (code == 'i' && s.modes.graphicsMode) command = {EscapeSyntax::Fixed, 7};
    switch (command.syntax) {
    case EscapeSyntax::Unknown:
        if (!s.warnedEscape[code]) Warn(s, r.commandOffset, CommandName(code) + " not known, skipped");
        s.warnedEscape[code] = true;
        return;
    case EscapeSyntax::TabList:
    case EscapeSyntax::ChannelTabs:
        r.need = command.params;
        r.mode = Parse::TabList;
        return;
    default:
        r.need = command.params;
        if (r.need == 0) return RunEscape(s);
        r.mode = Parse::Params;
    }
}

void TakeParam(PrinterState& s, std::uint8_t byte)
{
    Reader& r = s.reader;
    r.params[r.have++] = byte;
    NoteFamily(s);
    // ESC C 0 n: the page length in inches follows.
    if (EscapeCommandOf(r.code).syntax == EscapeSyntax::PageLength && r.have == 1 && byte == 0) r.need = 2;
    if (r.have < r.need) return;
    r.mode = Parse::Text;
    RunEscape(s);
}

void TakeByte(PrinterState& s, std::uint8_t byte);

// ESC D and ESC B end at NUL, at a value not above the one before (which is
// then taken as the data after the list), or with their most values; ESC
// b's first byte is its channel, 0 too.
void TakeTabValue(PrinterState& s, std::uint8_t byte)
{
    Reader& r = s.reader;
    const int firstValue = EscapeCommandOf(r.code).syntax == EscapeSyntax::ChannelTabs ? 1 : 0;
    if (r.have < firstValue || (byte != 0 && (r.have == firstValue || byte > r.params[r.have - 1]))) {
        r.params[r.have++] = byte;
        if (r.have < r.need) return;
        byte = 0;
    }
    r.mode = Parse::Text;
    RunEscape(s);
    if (byte != 0) TakeByte(s, byte);
}

void TakeSkipped(PrinterState& s)
{
    if (--s.reader.skipLeft <= 0) s.reader.mode = Parse::Text;
}

// Downloaded characters: 9-pin ones carry an attribute byte and 11 columns,
// 24-pin ones three bytes (space, width, space) and three bytes per column.
void TakeDownloadByte(PrinterState& s, std::uint8_t byte)
{
    DownloadInProgress& d = s.reader.download;
    const bool twentyFour = s.setup.family == PrinterFamily::TwentyFourPin;
    if (d.patternLeft == 0) {
        d.header[d.have++] = byte;
        if (d.have < (twentyFour ? 3 : 1)) return;
        d.have = 0;
        d.patternLeft = twentyFour ? 3 * d.header[1] : 11;
        if (d.patternLeft > 0) return;
    } else if (--d.patternLeft > 0) {
        return;
    }
    if (--d.charactersLeft <= 0) s.reader.mode = Parse::Text;
}

void TakeByte(PrinterState& s, std::uint8_t byte)
{
    Reader& r = s.reader;
    if (r.offset < std::int64_t(sizeof r.opening) || r.mode == Parse::Params) NoteForeignLanguage(s, byte);
    switch (r.mode) {
    case Parse::Text:
        if (byte == 0x1B) {
            r.commandOffset = r.offset;
            r.mode = Parse::Escape;
        } else {
            RunByte(s, byte);
        }
        return;
    case Parse::Escape: return TakeEscapeCode(s, byte);
    case Parse::Params: return TakeParam(s, byte);
    case Parse::TabList: return TakeTabValue(s, byte);
    case Parse::Skip: return TakeSkipped(s);
    case Parse::Image:
        if (TakeImageByte(s, byte)) {
            FinishImage(s);
            r.mode = Parse::Text;
        }
        return;
    case Parse::Download: return TakeDownloadByte(s, byte);
    case Parse::Raster: return TakeRasterByte(s, byte);
    case Parse::Tiff: return TakeTiffByte(s, byte);
    case Parse::ExtendedBody: return TakeExtendedByte(s, byte);
    case Parse::PrintData: return TakePrintDataByte(s, byte);
    case Parse::Remote: return TakeRemoteByte(s, byte);
    case Parse::JobLines:
        if (!TakeJobLineByte(s, byte)) TakeByte(s, byte);
        return;
    }
}

std::string CutOffName(const Reader& r)
{
    return r.mode == Parse::Escape ? std::string("ESC") : CommandName(r.code);
}
}  // namespace

PrinterModel::PrinterModel() = default;
PrinterModel::~PrinterModel() = default;

void StartPrinter(PrinterModel& printer, const PaperSetup& setup, PrinterSinks sinks)
{
    printer.sinks = std::move(sinks);
    printer.state = std::make_unique<PrinterState>();
    PrinterState& s = *printer.state;
    s.setup = setup;
    s.setup.sheetWidth = std::max(setup.sheetWidth, 1);
    s.setup.sheetHeight = std::max(setup.sheetHeight, 1);
    s.sinks = &printer.sinks;
    s.strip.sheetWidth = s.setup.sheetWidth;
    s.strip.sheetHeight = s.setup.sheetHeight;
    ResetModes(s);
    s.head.y = s.head.topOfForm = setup.offsetY;
}

void FeedPrinter(PrinterModel& printer, const std::uint8_t* bytes, std::size_t count)
{
    if (!printer.state || printer.state->ended) return;
    PrinterState& s = *printer.state;
    for (std::size_t i = 0; i < count; ++i, ++s.reader.offset) {
        // An image's columns at once, bar the byte that ends it.
        if (s.reader.mode == Parse::Image) {
            const std::size_t taken = TakeImageBytes(s, bytes + i, count - i);
            i += taken;
            s.reader.offset += std::int64_t(taken);
            if (i == count) break;
        }
        TakeByte(s, bytes[i]);
    }
}

void EndPrinter(PrinterModel& printer)
{
    if (!printer.state || printer.state->ended) return;
    PrinterState& s = *printer.state;
    s.ended = true;
    Reader& r = s.reader;
    // Job lines end with the stream as well as with a line that is none.
    if (r.mode == Parse::JobLines) r.mode = Parse::Text;
    if (r.mode != Parse::Text) {
        if (r.mode == Parse::Image) DropImage(s);
        if (r.mode == Parse::Raster || r.mode == Parse::Tiff) DropRaster(s);
        Warn(s, r.commandOffset, CutOffName(r) + " cut off by the end of the input, dropped");
        r.mode = Parse::Text;
    }
    CommitLine(s);
    if (HandOnAllSheets(s.strip, printer.sinks.page)) return;
    HandOnBlankSheet(s.strip, printer.sinks.page);
    Warn(s, -1, "nothing printed");
}

PrinterFamily DetectFamily(const std::uint8_t* bytes, std::size_t count)
{
    PrinterModel printer;
    StartPrinter(printer, PaperSetup{}, PrinterSinks{});
    // Fed in pieces so that a stream of 24-pin commands stops early.
    const std::size_t end = std::min(count, detectionLength);
    for (std::size_t at = 0; at < end && !printer.state->twentyFourPinSeen; at += 4096)
        FeedPrinter(printer, bytes + at, std::min<std::size_t>(4096, end - at));
    return printer.state->twentyFourPinSeen ? PrinterFamily::TwentyFourPin : PrinterFamily::NinePin;
}
