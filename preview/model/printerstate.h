#pragma once
// The printer's state between bytes: the modes, the head, the line being
// printed, the command being read and the paper strip.
#include <array>
#include <bitset>
#include <cstdint>
#include <numeric>
#include <vector>

#include "charset.h"
#include "division.h"
#include "imagemodes.h"
#include "preview/model/printer.h"
#include "sheets.h"

enum class Pitch : std::uint8_t { Pica, Elite, Fifteen };
enum class Script : std::uint8_t { Normal, Super, Sub };
enum class HighBit : std::uint8_t { AsSent, Cleared, Set };

// A unit an ESC/P 2 stream counts in, as units / per of the model's.
struct StreamUnit {
    std::int64_t units = 1, per = 1;
};
// P/base in across or down (base not 0).
constexpr StreamUnit UnitOf(std::int64_t p, std::int64_t base, std::int32_t unitsPerInch)
{
    const std::int64_t units = p * unitsPerInch, common = std::gcd(units, base);
    return {units / common, base / common};
}
// n of a stream's units in the model's, to the nearest where they are no
// whole number (a base the model's unit is no multiple of).
constexpr std::int64_t InModelUnits(std::int64_t n, const StreamUnit& unit)
{
    return FloorDiv(2 * n * unit.units + unit.per, 2 * unit.per);
}

// ESC ( -: the score lines, each 0 off, 1 single, 2 double, 5 single broken,
// 6 double broken.
enum class Score : std::uint8_t { Under, Through, Over };
using ScoreLines = std::array<std::uint8_t, 3>;

// Everything ESC @ puts back to its power-on value.
struct PrintModes {
    Pitch pitch = Pitch::Pica;
    bool condensed = false;
    bool doubleWidth = false;      // ESC W
    bool lineDoubleWidth = false;  // SO: until the line ends
    bool doubleHeight = false;
    bool emphasized = false;
    bool doubleStrike = false;
    bool italic = false;
    ScoreLines scores = {};        // ESC - and ESC ( -, by Score
    bool letterQuality = false;    // ESC x 1: NLQ or LQ, in the typeface of ESC k
    std::uint8_t typeface = 0;     // ESC k: 0 Roman, 1 sans serif, ...
    bool controlCodesPrintable = false;  // ESC I 1
    Script script = Script::Normal;
    InkColor color = InkColor::Black;
    std::uint8_t tableNumber = 1;  // ESC t: of `tables`
    std::uint8_t nationalSet = 0;
    HighBit highBit = HighBit::AsSent;
    std::uint8_t extraSpace = 0;          // ESC SP n
    std::int64_t lineSpacing = UnitsPerInchY / 6;
    std::int32_t leftMargin = 0;
    std::int32_t rightMargin = 80 * UnitsPerInchX / 10;
    bool defaultTabs = true;                       // every 8 columns of the pitch
    std::vector<std::int32_t> tabs;                // from the left margin
    std::vector<std::int64_t> verticalTabs;        // from the top of form
    std::int64_t pageLength = 0;                   // 0 until set from the sheet
    std::int64_t skipOverPerforation = 0;          // above the next top of form
    std::array<std::uint8_t, 4> reassignedModes = {0, 1, 2, 3};  // ESC K L Y Z
    // ESC/P 2: ESC ( U's units; once set, ESC $ and ESC \ count in them too.
    bool unitsSet = false;
    StreamUnit pageUnit = UnitOf(1, 360, UnitsPerInchY);
    StreamUnit verticalUnit = UnitOf(1, 360, UnitsPerInchY);
    StreamUnit horizontalUnit = UnitOf(1, 360, UnitsPerInchX);
    std::int64_t topMargin = 0;              // ESC ( c, below the top of form
    bool graphicsMode = false;               // ESC ( G: ESC i is raster graphics
    StreamUnit rasterAcross = UnitOf(1, 360, UnitsPerInchX);  // ESC ( D
    StreamUnit rasterDown = UnitOf(1, 360, UnitsPerInchY);
    std::int32_t xPitch = 0;                 // ESC X m: m/360 in a column; 0: the pitch's
    std::int32_t motionIndex = 0;            // ESC c: each character's advance; 0: the pitch's
    std::int32_t pointSize = 0;              // ESC X, units down; 0: 12 pt
    std::array<CharacterTable, 4> tables = {CharacterTable::Italic, CharacterTable::Graphics,
                                            CharacterTable::Graphics, CharacterTable::Graphics};  // ESC ( t
};

struct Head {
    std::int32_t x = 0;           // from column 0
    std::int64_t y = 0;           // on the strip
    std::int64_t topOfForm = 0;   // on the strip
};

// A text run of the line not yet printed, placed on the strip.
struct LineText {
    TextRun run;
    std::int64_t baseline = 0;
    ScoreLines scores = {};
    std::int32_t scoreSize = 0;   // the em the score lines are drawn for: 1/72 in thick at 12 pt
};

struct Line {
    std::vector<LineText> texts;
    std::vector<DotRaster> dots;  // on the strip, one raster per ink
    bool runOpen = false;  // the next character may continue the last run
};

enum class Parse : std::uint8_t {
    Text, Escape, Params, TabList, Skip, Image, Download,
    Raster,         // ESC . and ESC i rows
    Tiff,           // ESC . 2's commands, up to its EXIT
    ExtendedBody,   // the parameters of an ESC ( command
    PrintData,      // ESC ( ^: bytes printed as characters
    Remote,         // remote mode, up to ESC NUL NUL NUL
    JobLines,       // ESC SOH @EJL lines, up to the next that is none
};

// A bit image whose columns are arriving.
struct ImageInProgress {
    ImageMode mode;
    bool draws = true;              // false: a mode the printers lack, only skipped
    std::int64_t columns = 0;
    std::int64_t columnsDone = 0;
    std::int32_t left = 0;          // head x of column 0
    std::uint8_t column[6] = {};
    std::uint8_t have = 0;
    DotRaster dots;                 // a cell per column, a row per pin, up to the right margin
};

// Downloaded characters being skipped.
struct DownloadInProgress {
    std::int32_t charactersLeft = 0;
    std::uint8_t header[3] = {};
    std::uint8_t have = 0;          // of the 24-pin character's three attribute bytes
    std::int64_t patternLeft = 0;
};

// Raster graphics rows being taken (ESC . and ESC i): their dots go into a
// raster of their own grid, a few rows at a time, placed on the strip.
struct RasterInProgress {
    bool compressed = false;        // run-length packed
    std::uint8_t bitsPerDot = 1;
    std::int64_t bytesPerRow = 0;
    std::int64_t rows = 0, row = 0; // the rows, and the one arriving
    std::int64_t rowsDrawn = 0;     // those within reach below the head
    std::int64_t byte = 0;          // of the row, once expanded
    std::int32_t literalLeft = 0;   // of a packed literal block
    std::int32_t overrunLeft = 0;   // of a literal block past its row's end, dropped
    bool repeatPending = false;     // a repeat count waits for its byte
    bool draws = true;              // false: taken and not drawn (a spacing of 0)
    std::int32_t repeatCount = 0;
    std::int64_t left = 0, top = 0; // on the strip: the first dot of row 0
    std::int32_t dotWidth = 0, rowHeight = 0;
    std::int64_t dotsAcross = 0;    // of a row, those that land on the sheet
    std::int64_t width = 0;         // what the head moves across after the rows
    InkColor color = InkColor::Black;
    DotRaster dots;                 // rows [dotsFirstRow, + dots.rows)
    std::int64_t dotsFirstRow = 0;
    std::int64_t tiffBytesLeft = 0; // ESC . 2: of the XFER being taken
    std::uint8_t tiffCommand = 0, tiffHave = 0, tiffNeed = 0;
    std::uint8_t tiffParams[2] = {};
    bool tiffByteUnits = false;     // MOVXBYTE: MOVX counts bytes of 8 dots
    std::int64_t tiffX = 0;         // dots right of the head where ESC . 2 started
};

// An ESC ( command's parameters, or remote mode's, as they arrive.
struct ExtendedInProgress {
    std::uint8_t code = 0;
    std::int64_t length = 0, have = 0;
    std::uint8_t body[16] = {};     // the first bytes; longer bodies are skipped past them
    std::int64_t skipLeft = 0;      // remote mode: of the command being skipped
    std::uint8_t header[4] = {};    // remote mode: two letters and a length
};

struct Reader {
    Parse mode = Parse::Text;
    std::int64_t offset = 0;         // of the byte being taken
    std::int64_t commandOffset = 0;  // of the command's ESC
    std::uint8_t code = 0;
    std::uint8_t params[40] = {};
    std::uint8_t have = 0, need = 0;
    std::int64_t skipLeft = 0;
    ImageInProgress image;
    DownloadInProgress download;
    RasterInProgress raster;
    ExtendedInProgress extended;
    std::uint8_t opening[4] = {};    // the stream's first bytes
};

// What the preview draws otherwise than a printer prints it, named once each.
enum class DrawnOtherwise : std::uint8_t { Typeface, Proportional, Justification, DoubleStrikeOnBold, Foreign };

struct PrinterState {
    PaperSetup setup;
    const PrinterSinks* sinks = nullptr;  // the PrinterModel's own
    PrintModes modes;
    Head head;
    Line line;
    Reader reader;
    Strip strip;
    bool ended = false;
    bool twentyFourPinSeen = false;       // a 24-pin-only command was read
    bool capWarned = false;
    bool warnedCoarseDots = false;        // dots went to a sheet's nearest cells
    std::bitset<256> warnedEscape;        // the unknown ESC codes already named
    std::bitset<256> warnedExtended;      // the ESC ( commands already named
    std::bitset<256> warnedImageMode;     // the unknown ESC * modes already named
    std::bitset<5> warnedDrawnOtherwise;  // by DrawnOtherwise
};
