#pragma once
#include <array>
#include <cstdint>

// The ribbon colours of ESC r, in its order.
enum class InkColor : std::uint8_t { Black, Magenta, Cyan, Violet, Yellow, Red, Green };

// An ink as it looks on white paper: the share of each of red, green and
// blue light it lets through, 255 all of it.
struct InkRgb {
    std::uint8_t red = 255, green = 255, blue = 255;
    bool operator==(const InkRgb&) const = default;
};

// Inks printed over each other let through the product of their shares, as
// a ribbon's do: cyan over magenta is violet-blue, magenta over yellow red.
constexpr std::uint8_t MixShare(std::uint8_t a, std::uint8_t b) { return std::uint8_t((a * b + 127) / 255); }
constexpr InkRgb Mix(InkRgb a, InkRgb b)
{
    return {MixShare(a.red, b.red), MixShare(a.green, b.green), MixShare(a.blue, b.blue)};
}

// A colour ribbon's bands are black, magenta, cyan and a printer's yellow;
// violet, red and green are two of them printed over each other.
constexpr InkRgb blackInk{0, 0, 0}, magentaInk{226, 0, 122}, cyanInk{0, 158, 224}, yellowInk{255, 237, 0};
constexpr std::array<InkRgb, 7> inkColours = {
    blackInk, magentaInk, cyanInk, Mix(magentaInk, cyanInk), yellowInk, Mix(magentaInk, yellowInk),
    Mix(cyanInk, yellowInk),
};

constexpr InkRgb ColourOf(InkColor ink)
{
    const std::size_t index = static_cast<std::size_t>(ink);
    return inkColours[index < inkColours.size() ? index : 0];
}
