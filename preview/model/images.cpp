#include "images.h"

#include "head.h"

namespace {
bool Pin(const std::uint8_t* column, int pin) { return column[pin / 8] & (0x80 >> (pin % 8)); }

void CloseRun(PrinterState& s, int pin, std::int64_t endColumn)
{
    ImageInProgress& image = s.reader.image;
    const std::int32_t start = image.runStart[pin];
    if (start < 0) return;
    image.runStart[pin] = -1;
    if (!RoomForItem(s)) return;
    const ImageMode& mode = image.mode;
    s.line.dots.push_back(StripBox{s.setup.offsetX + image.left + start * mode.columnWidth,
                                   std::int32_t((endColumn - start) * mode.columnWidth), mode.pinSpacing,
                                   s.head.y + std::int64_t(pin) * mode.pinSpacing, s.modes.color});
}

void DrawColumn(PrinterState& s)
{
    ImageInProgress& image = s.reader.image;
    const std::int64_t c = image.columnsDone;
    // Columns past the right margin are not printed.
    const bool inside = image.left + (c + 1) * image.mode.columnWidth <= s.modes.rightMargin;
    for (int pin = 0; pin < image.mode.pins; ++pin) {
        if (inside && Pin(image.column, pin)) {
            if (image.runStart[pin] < 0) image.runStart[pin] = std::int32_t(c);
        } else {
            CloseRun(s, pin, c);
        }
    }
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
    image.runStart.fill(-1);
    image.firstDot = s.line.dots.size();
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
    for (int pin = 0; pin < image.mode.pins; ++pin) CloseRun(s, pin, image.columnsDone);
    if (image.draws) MoveHeadAcross(s, std::int32_t(image.left + image.columnsDone * image.mode.columnWidth));
}

void DropImage(PrinterState& s)
{
    if (s.line.dots.size() > s.reader.image.firstDot) s.line.dots.resize(s.reader.image.firstDot);
}
