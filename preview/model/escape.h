#pragma once
// How many bytes follow each ESC command, so that a command is taken whole
// however the stream is cut into pieces, and one the printer model does
// not draw is skipped rather than printed as text.
#include <cstdint>
#include <string>

enum class EscapeSyntax : std::uint8_t {
    Unknown,       // the two bytes alone
    Fixed,         // a fixed count of parameter bytes
    PageLength,    // ESC C n, or ESC C 0 n
    TabList,       // up to `params` values ended by NUL (ESC D, ESC B)
    ChannelTabs,   // ESC b: a channel, then up to 16 values ended by NUL
    Image,         // ESC K L Y Z: n1 n2, then the columns
    ImageStar,     // ESC * m n1 n2, then the columns
    NinePinImage,  // ESC ^ m n1 n2, then two bytes per column
    Extended,      // ESC ( c n1 n2, then n1 + 256 n2 bytes
    Download,      // ESC & 0 n m, then the characters' patterns
    Raster,        // ESC . c v h m nL nH, then the dots
};

struct EscapeCommand {
    EscapeSyntax syntax = EscapeSyntax::Unknown;
    std::uint8_t params = 0;
};

EscapeCommand EscapeCommandOf(std::uint8_t code);
// "ESC K", "ESC SO", "ESC 0x9B": how warnings name a command.
std::string CommandName(std::uint8_t code);
