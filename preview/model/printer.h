#pragma once
// The printer model: a dot-matrix printer fed its byte stream in pieces, as
// the bytes arrive, handing on each sheet as soon as nothing more can be
// printed on it. It knows nothing of files or drawing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "page.h"

// 9-pin (FX/LX class) and 24-pin (LQ class) printers count some commands in
// other units.
enum class PrinterFamily : std::uint8_t { NinePin, TwentyFourPin };

struct PaperSetup {
    std::int32_t sheetWidth = 8 * UnitsPerInchX + UnitsPerInchX / 2;  // letter
    std::int32_t sheetHeight = 11 * UnitsPerInchY;
    std::int32_t offsetX = UnitsPerInchX / 4;  // where column 0 lies on the sheet
    std::int32_t offsetY = UnitsPerInchY / 4;  // where the first top of form lies
    PrinterFamily family = PrinterFamily::NinePin;
};

// A note about the stream, such as "ESC 0x9B not known, skipped"; offset is
// the byte offset of the command in the stream, or -1 when none applies
// ("nothing printed").
struct PrinterWarning {
    std::int64_t offset = -1;
    std::string text;
};

struct PrinterSinks {
    std::function<void(const Page&)> page;
    std::function<void(const PrinterWarning&)> warning;
};

struct PrinterState;  // the head, the modes, the sheets not yet handed on

struct PrinterModel {
    std::unique_ptr<PrinterState> state;
    PrinterSinks sinks;
    PrinterModel();
    ~PrinterModel();
};

// Powers the printer on with the paper at its first top of form.
void StartPrinter(PrinterModel& printer, const PaperSetup& setup, PrinterSinks sinks);
// Takes the next piece of the stream; a command may be split across pieces.
void FeedPrinter(PrinterModel& printer, const std::uint8_t* bytes, std::size_t count);
// The end of the stream: a command cut off by it is dropped with a warning,
// and the remaining sheets are handed on (one blank sheet and "nothing
// printed" when nothing was).
void EndPrinter(PrinterModel& printer);

// The family a stream's opening bytes are written for: a 24-pin-only command
// (ESC * with m >= 32, ESC +, ESC () makes it 24-pin, else 9-pin.
PrinterFamily DetectFamily(const std::uint8_t* bytes, std::size_t count);
