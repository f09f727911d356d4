#include "escape.h"

#include <array>
#include <cstdio>

namespace {
struct Entry {
    std::uint8_t code;
    EscapeCommand command;
};

constexpr EscapeCommand Fixed(std::uint8_t params) { return {EscapeSyntax::Fixed, params}; }

// Every command of the 9-pin and 24-pin printers (and the common later
// additions), with the bytes that follow it. The ones that change nothing
// drawn (print speed, paper sensors, downloaded-character selection...) are
// here too so that their parameters are never printed.
constexpr Entry entries[] = {
    {0x01, Fixed(0)},  // SOH: the job lines (@EJL) follow
    {0x0E, Fixed(0)},  // SO: one-line double width
    {0x0F, Fixed(0)},  // SI: condensed
    {0x19, Fixed(1)},  // EM n: cut-sheet feeder
    {' ', Fixed(1)},   // inter-character space
    {'!', Fixed(1)},   // master select
    {'#', Fixed(0)},   // high bit as sent
    {'$', Fixed(2)},   // absolute horizontal position
    {'%', Fixed(1)},   // user-defined character set
    {'&', {EscapeSyntax::Download, 3}},
    {'(', {EscapeSyntax::Extended, 3}},
    {'*', {EscapeSyntax::ImageStar, 3}},
    {'+', Fixed(1)},   // n/360 in line spacing
    {'-', Fixed(1)},   // underline
    {'.', {EscapeSyntax::Raster, 6}},
    {'/', Fixed(1)},   // vertical tab channel
    {'0', Fixed(0)},   // 1/8 in line spacing
    {'1', Fixed(0)},   // 7/72 in line spacing
    {'2', Fixed(0)},   // 1/6 in line spacing
    {'3', Fixed(1)},   // n/216 | n/180 in line spacing
    {'4', Fixed(0)},   // italic
    {'5', Fixed(0)},   // italic off
    {'6', Fixed(0)},   // 128-159 printable
    {'7', Fixed(0)},   // 128-159 control codes
    {'8', Fixed(0)},   // paper-out sensor off
    {'9', Fixed(0)},   // paper-out sensor on
    {':', Fixed(3)},   // copy the ROM characters
    {'<', Fixed(0)},   // one line unidirectional
    {'=', Fixed(0)},   // high bit cleared
    {'>', Fixed(0)},   // high bit set
    {'?', Fixed(2)},   // reassign a bit image density
    {'@', Fixed(0)},   // reset
    {'A', Fixed(1)},   // n/72 | n/60 in line spacing
    {'B', {EscapeSyntax::TabList, 16}},
    {'C', {EscapeSyntax::PageLength, 1}},
    {'D', {EscapeSyntax::TabList, 32}},
    {'E', Fixed(0)},   // bold
    {'F', Fixed(0)},   // bold off
    {'G', Fixed(0)},   // double strike
    {'H', Fixed(0)},   // double strike off
    {'I', Fixed(1)},   // control codes printable
    {'J', Fixed(1)},   // one feed of n/216 | n/180 in
    {'K', {EscapeSyntax::Image, 2}},
    {'L', {EscapeSyntax::Image, 2}},
    {'M', Fixed(0)},   // elite
    {'N', Fixed(1)},   // skip over the perforation
    {'O', Fixed(0)},   // skip over the perforation off
    {'P', Fixed(0)},   // pica
    {'Q', Fixed(1)},   // right margin
    {'R', Fixed(1)},   // national characters
    {'S', Fixed(1)},   // super/subscript
    {'T', Fixed(0)},   // super/subscript off
    {'U', Fixed(1)},   // unidirectional
    {'W', Fixed(1)},   // double width
    {'X', Fixed(3)},   // pitch and point size
    {'Y', {EscapeSyntax::Image, 2}},
    {'Z', {EscapeSyntax::Image, 2}},
    {'\\', Fixed(2)},  // relative horizontal position
    {'^', {EscapeSyntax::NinePinImage, 3}},
    {'a', Fixed(1)},   // justification
    {'b', {EscapeSyntax::ChannelTabs, 17}},
    {'c', Fixed(2)},   // horizontal motion index
    {'e', Fixed(2)},   // tabs every n columns or lines
    {'f', Fixed(2)},   // horizontal or vertical skip
    {'g', Fixed(0)},   // 15 cpi
    {'h', Fixed(1)},   // enlarged characters
    {'i', Fixed(1)},   // immediate print; raster graphics in graphics mode
    {'j', Fixed(1)},   // one reverse feed
    {'k', Fixed(1)},   // typeface
    {'l', Fixed(1)},   // left margin
    {'m', Fixed(1)},   // graphics characters in 128-159
    {'p', Fixed(1)},   // proportional
    {'q', Fixed(1)},   // outline and shadow
    {'r', Fixed(1)},   // colour
    {'s', Fixed(1)},   // half speed
    {'t', Fixed(1)},   // character table
    {'w', Fixed(1)},   // double height
    {'x', Fixed(1)},   // draft or letter quality
};

constexpr std::array<EscapeCommand, 256> table = [] {
    std::array<EscapeCommand, 256> t{};
    for (const Entry& e : entries) t[e.code] = e.command;
    return t;
}();

// The names of the control codes that follow ESC.
constexpr const char* controlNames[32] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT", "LF", "VT", "FF", "CR", "SO", "SI",
    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US",
};
}  // namespace

EscapeCommand EscapeCommandOf(std::uint8_t code) { return table[code]; }

std::string CommandName(std::uint8_t code)
{
    if (code < 0x20) return std::string("ESC ") + controlNames[code];
    if (code == ' ') return "ESC SP";
    if (code < 0x7F) return std::string("ESC ") + char(code);
    char hex[16];
    std::snprintf(hex, sizeof hex, "ESC 0x%02X", code);
    return hex;
}
