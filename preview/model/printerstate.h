#pragma once
// The printer's state between bytes: the modes, the head, the line being
// printed, the command being read and the paper strip.
#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "charset.h"
#include "imagemodes.h"
#include "printer.h"
#include "sheets.h"

enum class Pitch : std::uint8_t { Pica, Elite, Fifteen };
enum class Script : std::uint8_t { Normal, Super, Sub };
enum class HighBit : std::uint8_t { AsSent, Cleared, Set };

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
    bool underline = false;
    bool letterQuality = false;    // ESC x 1: NLQ or LQ, in the typeface of ESC k
    std::uint8_t typeface = 0;     // ESC k: 0 Roman, 1 sans serif, ...
    bool controlCodesPrintable = false;  // ESC I 1
    Script script = Script::Normal;
    InkColor color = InkColor::Black;
    CharacterTable table = CharacterTable::Graphics;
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
    bool underline = false;
};

struct Line {
    std::vector<LineText> texts;
    std::vector<DotRaster> dots;  // on the strip, one raster an ink
    bool runOpen = false;  // the next character may continue the last run
};

enum class Parse : std::uint8_t { Text, Escape, Params, TabList, Skip, Image, Download, Raster };

// A bit image whose columns are arriving.
struct ImageInProgress {
    ImageMode mode;
    bool draws = true;              // false: a mode the printers lack, only skipped
    std::int64_t columns = 0;
    std::int64_t columnsDone = 0;
    std::int32_t left = 0;          // head x of column 0
    std::uint8_t column[6] = {};
    std::uint8_t have = 0;
    DotRaster dots;                 // a column a cell, a pin a row, up to the right margin
};

// Downloaded characters being skipped.
struct DownloadInProgress {
    std::int32_t charactersLeft = 0;
    std::uint8_t header[3] = {};
    std::uint8_t have = 0;          // of the 24-pin character's three attribute bytes
    std::int64_t patternLeft = 0;
};

// Compressed or plain raster dots being skipped.
struct RasterInProgress {
    bool compressed = false;
    std::int64_t dotsLeft = 0;      // bytes of dots still to come, once expanded
    std::int32_t literalLeft = 0;   // of a compressed literal block
    bool repeatPending = false;     // a repeat count waits for its byte
    std::int32_t repeatCount = 0;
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
};

// What the preview draws otherwise than a printer prints it, named once each.
enum class DrawnOtherwise : std::uint8_t { Typeface, Proportional, Justification, DoubleStrikeOnBold };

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
    bool warnedRaster = false;
    std::bitset<4> warnedDrawnOtherwise;  // by DrawnOtherwise
};
