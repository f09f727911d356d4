#include "rastergraphics.h"

#include <algorithm>
#include <array>
#include <limits>

#include "head.h"

namespace {
// The most cells a band's raster holds before its rows are placed: 2 MB.
// A cut-off command takes back only the rows not yet placed.
constexpr std::int64_t mostBandCells = std::int64_t(1) << 24;

// A spacing in the model's units, one at least.
std::int32_t Spacing(std::int64_t n, const StreamUnit& unit)
{
    return std::int32_t(std::clamp<std::int64_t>(InModelUnits(n, unit), 1, std::numeric_limits<std::int32_t>::max() / 2));
}

// ESC i's colour: 0 black, 1 magenta, 2 cyan, 4 yellow; the light and dark
// inks (0x10, 0x40 added) as their colour.
InkColor RasterColor(std::uint8_t r)
{
    const std::uint8_t c = r & 0x0F;
    return c <= 2 || c == 4 ? InkColor(c) : InkColor::Black;
}

void StartBand(RasterInProgress& r, std::int64_t firstRow)
{
    r.dotsFirstRow = firstRow;
    const std::int64_t rows = std::min(r.rowsDrawn - firstRow, std::max<std::int64_t>(1, mostBandCells / std::max<std::int64_t>(1, r.dotsAcross)));
    r.dots = BlankRaster(r.color, r.left, r.top + firstRow * r.rowHeight, r.dotWidth, r.rowHeight,
                         std::int32_t(r.dotsAcross), std::int32_t(rows));
}

void PlaceBand(PrinterState& s)
{
    RasterInProgress& r = s.reader.raster;
    if (r.draws && r.dots.cellWidth > 0 && !PlaceDots(s.strip, r.dots)) WarnCoarseDots(s);
    r.dots = DotRaster{};
}

// The rows start at the head, the dots `dotsPerRow` of them across.
void StartRows(PrinterState& s, std::int64_t dotsPerRow, std::int64_t bytesPerRow, std::int64_t rows)
{
    RasterInProgress& r = s.reader.raster;
    r.left = s.setup.offsetX + std::int64_t(s.head.x);
    r.top = s.head.y;
    r.bytesPerRow = bytesPerRow;
    r.rows = rows;
    r.width = dotsPerRow * r.dotWidth;
    // Dots off the sheet's right edge are not printed.
    r.dotsAcross = std::clamp<std::int64_t>((s.setup.sheetWidth - r.left + r.dotWidth - 1) / r.dotWidth, 0, dotsPerRow);
    r.rowsDrawn = std::min(rows, CeilDiv(reachBelowHead, r.rowHeight));
    if (rows == 0 || bytesPerRow == 0) return;
    if (r.rowsDrawn < rows && !s.warnedExtended['.']) {
        s.warnedExtended['.'] = true;
        Warn(s, s.reader.commandOffset, "raster rows more than 2 in below the head left out");
    }
    if (r.draws) StartBand(r, 0);
    s.reader.mode = Parse::Raster;
}

void EndRows(PrinterState& s)
{
    RasterInProgress& r = s.reader.raster;
    PlaceBand(s);
    s.reader.mode = Parse::Text;
    MoveHeadAcross(s, std::int32_t(std::min<std::int64_t>(s.head.x + r.width, s.setup.sheetWidth)));
}

// A byte's dots as cells, the first dot (the highest bits) lowest: 8 at 1 bit
// a dot, 4 at 2 bits (any pair not 0 a dot).
constexpr std::array<std::array<std::uint8_t, 256>, 2> byteCells = [] {
    std::array<std::array<std::uint8_t, 256>, 2> table{};
    for (int bits = 1; bits <= 2; ++bits)
        for (int value = 0; value < 256; ++value)
            for (int k = 0; k < 8 / bits; ++k)
                if (value >> (8 - bits * (k + 1)) & ((1 << bits) - 1))
                    table[std::size_t(bits - 1)][std::size_t(value)] |= std::uint8_t(1 << k);
    return table;
}();

// One byte of a row, once expanded: its dots set, the row ended at its last.
// A byte's dots start at a multiple of their count, so they share one word.
void PutByte(PrinterState& s, std::uint8_t value)
{
    RasterInProgress& r = s.reader.raster;
    const int perByte = 8 / r.bitsPerDot;
    const std::int64_t first = r.byte * perByte;
    if (value && r.draws && r.dots.cellWidth > 0 && r.row < r.rowsDrawn && first < r.dotsAcross) {
        const std::int64_t count = std::min<std::int64_t>(perByte, r.dotsAcross - first);
        const std::uint32_t cells = byteCells[std::size_t(r.bitsPerDot - 1)][value] & ((1u << count) - 1);
        const std::size_t row = std::size_t(r.row - r.dotsFirstRow);
        r.dots.words[row * std::size_t(r.dots.wordsPerRow) + std::size_t(first / 32)] |= cells << (first % 32);
    }
    if (++r.byte < r.bytesPerRow) return;
    // A literal block that runs past the row's end is dropped beyond it.
    r.byte = 0;
    r.overrunLeft = r.literalLeft;
    r.literalLeft = 0;
    if (++r.row >= r.rows) return EndRows(s);
    if (r.draws && r.row < r.rowsDrawn && r.row >= r.dotsFirstRow + r.dots.rows) {
        PlaceBand(s);
        StartBand(r, r.row);
    }
}

// Run-length packed: a count below 128 is followed by count + 1 bytes as
// they are, one above by one byte repeated 257 - count times, within the row.
void TakePacked(PrinterState& s, std::uint8_t byte)
{
    RasterInProgress& r = s.reader.raster;
    if (r.repeatPending) {
        r.repeatPending = false;
        const std::int64_t count = std::min<std::int64_t>(r.repeatCount, r.bytesPerRow - r.byte);
        for (std::int64_t i = 0; i < count; ++i) PutByte(s, byte);
    } else if (r.overrunLeft > 0) {
        --r.overrunLeft;
    } else if (r.literalLeft > 0) {
        --r.literalLeft;
        PutByte(s, byte);
    } else if (byte < 128) {
        r.literalLeft = byte + 1;
    } else {
        r.repeatPending = true;
        r.repeatCount = 257 - byte;
    }
}

// ESC . 2's commands: the top three bits name one, the fourth says whether
// the low four are its parameter or the count of parameter bytes after it.
enum TiffCommand : std::uint8_t { Xfer = 1, Movx = 2, Movy = 3, Colr = 4 };

// The parameter as it stands, and its bits: 4, 8 or 16.
std::int64_t TiffParameter(const RasterInProgress& r)
{
    if (r.tiffNeed == 0) return r.tiffCommand & 0x0F;
    if (r.tiffNeed == 1) return r.tiffParams[0];
    return r.tiffParams[0] + 256 * r.tiffParams[1];
}

int TiffParameterBits(const RasterInProgress& r) { return r.tiffNeed == 0 ? 4 : 8 * r.tiffNeed; }

// MOVX counts signed, in two's complement of its bits.
std::int64_t Signed(std::int64_t value, int bits) { return value >= (1 << (bits - 1)) ? value - (1 << bits) : value; }

// One XFER: its packed bytes make one row from the TIFF position on.
void StartTransfer(PrinterState& s, std::int64_t count)
{
    RasterInProgress& r = s.reader.raster;
    r.tiffBytesLeft = count;
    if (count == 0) return;
    r.row = 0;
    r.rows = r.rowsDrawn = 1;
    r.byte = 0;
    r.literalLeft = r.overrunLeft = 0;
    r.repeatPending = false;
    r.bytesPerRow = std::numeric_limits<std::int32_t>::max();
    const std::int64_t left = s.setup.offsetX + s.head.x + r.tiffX * r.dotWidth;
    r.left = left;
    r.top = s.head.y;
    r.dotsAcross = left < 0 ? 0 : std::max<std::int64_t>(0, (s.setup.sheetWidth - left + r.dotWidth - 1) / r.dotWidth);
    StartBand(r, 0);
}

void EndTransfer(PrinterState& s)
{
    RasterInProgress& r = s.reader.raster;
    PlaceBand(s);
    r.tiffX += r.byte * 8;
}

void RunTiffCommand(PrinterState& s)
{
    RasterInProgress& r = s.reader.raster;
    const std::int64_t n = TiffParameter(r);
    switch (r.tiffCommand >> 5) {
    case Xfer: return StartTransfer(s, n);
    case Movx:
        // A move left of the start is ignored, as past a margin.
        r.tiffX = std::max<std::int64_t>(0, r.tiffX + Signed(n, TiffParameterBits(r)) * (r.tiffByteUnits ? 8 : 1));
        return;
    case Movy: {  // down only, back to the start of the row, within the page
        r.tiffX = 0;
        const std::int64_t down = InModelUnits(n, s.modes.verticalUnit);
        if (n > 0 && s.head.y + down < s.head.topOfForm + s.modes.pageLength) FeedDown(s, down);
        return;
    }
    case Colr: r.color = RasterColor(std::uint8_t(n)); return;
    default: break;
    }
}
}  // namespace

void StartDotRows(PrinterState& s, const std::uint8_t* p)
{
    RasterInProgress& r = s.reader.raster;
    r = RasterInProgress{};
    r.color = s.modes.color;
    r.draws = p[1] != 0 && p[2] != 0;
    if (!r.draws && !s.warnedExtended['.']) {
        s.warnedExtended['.'] = true;
        Warn(s, s.reader.commandOffset, "ESC . spacing of 0, not drawn");
    }
    r.rowHeight = Spacing(std::max<std::uint8_t>(p[1], 1), UnitOf(1, 3600, UnitsPerInchY));
    r.dotWidth = Spacing(std::max<std::uint8_t>(p[2], 1), UnitOf(1, 3600, UnitsPerInchX));
    const std::int64_t dots = p[4] + 256 * p[5];
    if (p[0] == 2) {
        s.reader.mode = Parse::Tiff;
        return;
    }
    if (p[0] > 2) {
        if (!s.warnedExtended['.']) Warn(s, s.reader.commandOffset, "ESC . compression " + std::to_string(p[0]) + " not known");
        s.warnedExtended['.'] = true;
        return;
    }
    r.compressed = p[0] == 1;
    StartRows(s, dots, (dots + 7) / 8, p[3]);
}

void StartRasterRows(PrinterState& s, const std::uint8_t* p)
{
    RasterInProgress& r = s.reader.raster;
    r = RasterInProgress{};
    r.color = RasterColor(p[0]);
    r.compressed = p[1] == 1;
    r.bitsPerDot = p[2] == 2 ? 2 : 1;
    r.draws = p[2] == 1 || p[2] == 2;
    if (!r.draws && !s.warnedEscape['i']) {
        s.warnedEscape['i'] = true;
        Warn(s, s.reader.commandOffset, "ESC i of " + std::to_string(p[2]) + " bits a dot not drawn");
    }
    r.rowHeight = Spacing(1, s.modes.rasterDown);
    r.dotWidth = Spacing(1, s.modes.rasterAcross);
    const std::int64_t bytes = p[3] + 256 * p[4];
    StartRows(s, bytes * (8 / r.bitsPerDot), bytes, p[5] + 256 * p[6]);
}

void TakeRasterByte(PrinterState& s, std::uint8_t byte)
{
    if (s.reader.raster.compressed) TakePacked(s, byte);
    else PutByte(s, byte);
}

void TakeTiffByte(PrinterState& s, std::uint8_t byte)
{
    RasterInProgress& r = s.reader.raster;
    if (r.tiffBytesLeft > 0) {
        TakePacked(s, byte);
        if (--r.tiffBytesLeft == 0) EndTransfer(s);
        return;
    }
    if (r.tiffHave < r.tiffNeed) {
        r.tiffParams[r.tiffHave++] = byte;
        if (r.tiffHave == r.tiffNeed) RunTiffCommand(s);
        return;
    }
    switch (byte) {
    case 0xE2: r.tiffX = 0; return;  // CR
    case 0xE3: s.reader.mode = Parse::Text; return;  // EXIT
    case 0xE4: r.tiffByteUnits = true; return;  // MOVXBYTE
    case 0xE5: r.tiffByteUnits = false; return;  // MOVXDOT
    default: break;
    }
    r.tiffCommand = byte;
    r.tiffHave = 0;
    r.tiffNeed = byte & 0x10 ? std::min<std::uint8_t>(byte & 0x0F, 2) : 0;
    if (r.tiffNeed == 0) RunTiffCommand(s);
}

void DropRaster(PrinterState& s) { s.reader.raster.dots = DotRaster{}; }
