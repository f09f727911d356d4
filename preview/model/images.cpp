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

namespace {
// Eight columns of one byte each (column k in byte k, its first pin the
// highest bit) turned into eight bytes of one pin each (pin p in byte 7 - p,
// column k its bit k): a transpose of the 8 x 8 bits.
std::uint64_t PinsOfColumns(std::uint64_t x)
{
    std::uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
    x ^= t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
    x ^= t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
    return x ^ t ^ (t << 28);
}

// Eight whole columns from a column a multiple of eight, all left of the
// margin: each pin's eight dots set at once.
void DrawEightColumns(ImageInProgress& image, const std::uint8_t* bytes)
{
    const int perColumn = image.mode.bytesPerColumn;
    std::uint32_t* word = image.dots.words.data() + image.columnsDone / 32;
    const int shift = int(image.columnsDone % 32);
    const std::size_t perRow = std::size_t(image.dots.wordsPerRow);
    for (int byte = 0; byte < perColumn; ++byte) {
        std::uint64_t columns = 0;
        for (int k = 0; k < 8; ++k) columns |= std::uint64_t(bytes[k * perColumn + byte]) << (8 * k);
        if (!columns) continue;
        const std::uint64_t pins = PinsOfColumns(columns);
        for (int bit = 0; bit < 8; ++bit) {
            const int pin = byte * 8 + bit;
            if (pin < image.mode.pins) word[std::size_t(pin) * perRow] |= std::uint32_t(pins >> (8 * (7 - bit)) & 0xFF) << shift;
        }
    }
}
}  // namespace

std::size_t TakeImageBytes(PrinterState& s, const std::uint8_t* bytes, std::size_t count)
{
    ImageInProgress& image = s.reader.image;
    const std::int64_t toCome = (image.columns - image.columnsDone) * image.mode.bytesPerColumn - image.have;
    const std::size_t taken = std::size_t(std::clamp<std::int64_t>(toCome - 1, 0, std::int64_t(count)));
    const std::size_t block = 8 * std::size_t(image.mode.bytesPerColumn);
    for (std::size_t i = 0; i < taken;) {
        if (image.have == 0 && image.columnsDone % 8 == 0 && taken - i >= block &&
            image.columnsDone + 8 <= image.dots.columns) {
            if (image.draws) DrawEightColumns(image, bytes + i);
            image.columnsDone += 8;
            i += block;
            continue;
        }
        image.column[image.have++] = bytes[i++];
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
    AddLineDots(s, std::move(image.dots));
    image.dots = DotRaster{};
    MoveHeadAcross(s, std::int32_t(image.left + image.columnsDone * image.mode.columnWidth));
}

void DropImage(PrinterState& s) { s.reader.image.dots = DotRaster{}; }
