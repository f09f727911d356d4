#include "imagemodes.h"

namespace {
struct Density {
    std::uint8_t mode;
    std::int32_t dotsPerInch;
};

constexpr Density eightPin[] = {{0, 60}, {1, 120}, {2, 120}, {3, 240}, {4, 80}, {5, 72}, {6, 90}, {7, 144}};
constexpr Density twentyFourPin[] = {{32, 60}, {33, 120}, {38, 90}, {39, 180}, {40, 360}};

// 8- and 9-pin images put their pins 1/72 in apart on a 9-pin printer; a
// 24-pin one fires every third of its pins for 8-dot images, 1/60 in
// apart, and its 24-pin images 1/180 in.
constexpr std::int32_t ninePinSpacing = UnitsPerInchY / 72;
constexpr std::int32_t eightDotSpacing = UnitsPerInchY / 60;
constexpr std::int32_t twentyFourPinSpacing = UnitsPerInchY / 180;

template <std::size_t N>
std::int32_t DotsPerInch(const Density (&densities)[N], std::uint8_t m)
{
    for (const Density& d : densities)
        if (d.mode == m) return d.dotsPerInch;
    return 0;
}
}  // namespace

std::optional<ImageMode> StarImageMode(std::uint8_t m, PrinterFamily family)
{
    if (const std::int32_t dpi = DotsPerInch(eightPin, m))
        return ImageMode{UnitsPerInchX / dpi, 1, 8, family == PrinterFamily::TwentyFourPin ? eightDotSpacing : ninePinSpacing};
    if (const std::int32_t dpi = DotsPerInch(twentyFourPin, m))
        return ImageMode{UnitsPerInchX / dpi, 3, 24, twentyFourPinSpacing};
    return std::nullopt;
}

std::optional<ImageMode> NinePinImageMode(std::uint8_t m)
{
    const std::int32_t dpi = DotsPerInch(eightPin, m);
    if (!dpi) return std::nullopt;
    return ImageMode{UnitsPerInchX / dpi, 2, 9, ninePinSpacing};
}

std::uint8_t GuessedBytesPerColumn(std::uint8_t m)
{
    if (m < 32) return 1;
    if (m < 64) return 3;
    return 6;  // the 48-pin modes
}
