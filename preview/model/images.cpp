#include "images.h"

#include <algorithm>
#include <bit>

#include "head.h"

namespace {
void DrawColumn(PrinterState& s)
{
    ImageInProgress& image = s.reader.image;
    // Columns past the right margin are not printed: the raster ends there.
    if (image.columnsDone >= image.dots.columns) return;
    std::uint32_t* word = image.dots.words.data() + image.columnsDone / 32;
    const std::uint32_t bit = 1u << (image.columnsDone % 32);
    const std::size_t perRow = std::size_t(image.dots.wordsPerRow);
    // A byte's highest bit is its first pin.
    for (int byte = 0; byte < image.mode.bytesPerColumn; ++byte)
        for (unsigned pins = image.column[byte]; pins; pins &= pins - 1) {
            const int pin = byte * 8 + 7 - std::countr_zero(pins);
            if (pin < image.mode.pins) word[std::size_t(pin) * perRow] |= bit;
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

std::size_t TakeImageBytes(PrinterState& s, const std::uint8_t* bytes, std::size_t count)
{
    ImageInProgress& image = s.reader.image;
    const std::int64_t toCome = (image.columns - image.columnsDone) * image.mode.bytesPerColumn - image.have;
    const std::size_t taken = std::size_t(std::clamp<std::int64_t>(toCome - 1, 0, std::int64_t(count)));
    for (std::size_t i = 0; i < taken; ++i) {
        image.column[image.have++] = bytes[i];
        if (image.have < image.mode.bytesPerColumn) continue;
        image.have = 0;
        if (image.draws) DrawColumn(s);
        ++image.columnsDone;
    }
    return taken;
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
