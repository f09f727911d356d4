#include "images.h"

#include <algorithm>

#include "head.h"

namespace {
bool Pin(const std::uint8_t* column, int pin) { return column[pin / 8] & (0x80 >> (pin % 8)); }

void DrawColumn(PrinterState& s)
{
    ImageInProgress& image = s.reader.image;
    // Columns past the right margin are not printed: the raster ends there.
    if (image.columnsDone >= image.dots.columns) return;
    for (int pin = 0; pin < image.mode.pins; ++pin)
        if (Pin(image.column, pin)) SetCell(image.dots, std::int32_t(image.columnsDone), pin);
}
}  // namespace

void StartImage(PrinterState& s, const ImageMode& mode, bool draws, std::int64_t columns)
{
    ImageInProgress& image = s.reader.image;
    image = ImageInProgress{};
    image.mode = mode;
    image.draws = draws;
    image.columns = columns;
    image.left = s.head.x;
    if (!draws) return;
    const std::int64_t inside = std::max(0, s.modes.rightMargin - s.head.x) / mode.columnWidth;
    image.dots = BlankRaster(s.modes.color, s.setup.offsetX + std::int64_t(s.head.x), s.head.y, mode.columnWidth,
                             mode.pinSpacing, std::int32_t(std::min(columns, inside)), mode.pins);
}

bool TakeImageByte(PrinterState& s, std::uint8_t byte)
{
    ImageInProgress& image = s.reader.image;
    image.column[image.have++] = byte;
    if (image.have < image.mode.bytesPerColumn) return false;
    image.have = 0;
    if (image.draws) DrawColumn(s);
    ++image.columnsDone;
    return image.columnsDone >= image.columns;
}

void FinishImage(PrinterState& s)
{
    ImageInProgress& image = s.reader.image;
    if (!image.draws) return;
    AddLineDots(s, image.dots);
    image.dots = DotRaster{};
    MoveHeadAcross(s, std::int32_t(image.left + image.columnsDone * image.mode.columnWidth));
}

void DropImage(PrinterState& s) { s.reader.image.dots = DotRaster{}; }
