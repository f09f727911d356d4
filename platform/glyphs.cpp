// Code page 437 on a terminal that is not in UTF-8.
#include <string_view>

#include "termcaps.h"

namespace {
// The line-drawing character (its VT100 name in acsc) that draws a glyph;
// double lines become the single lines of the same shape.
struct LineGlyph {
    char32_t unicode;
    char acs;
};

constexpr LineGlyph lineGlyphs[] = {
    {0x2500, 'q'}, {0x2550, 'q'},                                   // ─ ═
    {0x2502, 'x'}, {0x2551, 'x'},                                   // │ ║
    {0x250C, 'l'}, {0x2552, 'l'}, {0x2553, 'l'}, {0x2554, 'l'},     // ┌ ╒ ╓ ╔
    {0x2510, 'k'}, {0x2555, 'k'}, {0x2556, 'k'}, {0x2557, 'k'},     // ┐ ╕ ╖ ╗
    {0x2514, 'm'}, {0x2558, 'm'}, {0x2559, 'm'}, {0x255A, 'm'},     // └ ╘ ╙ ╚
    {0x2518, 'j'}, {0x255B, 'j'}, {0x255C, 'j'}, {0x255D, 'j'},     // ┘ ╛ ╜ ╝
    {0x251C, 't'}, {0x255E, 't'}, {0x255F, 't'}, {0x2560, 't'},     // ├ ╞ ╟ ╠
    {0x2524, 'u'}, {0x2561, 'u'}, {0x2562, 'u'}, {0x2563, 'u'},     // ┤ ╡ ╢ ╣
    {0x252C, 'w'}, {0x2564, 'w'}, {0x2565, 'w'}, {0x2566, 'w'},     // ┬ ╤ ╥ ╦
    {0x2534, 'v'}, {0x2567, 'v'}, {0x2568, 'v'}, {0x2569, 'v'},     // ┴ ╧ ╨ ╩
    {0x253C, 'n'}, {0x256A, 'n'}, {0x256B, 'n'}, {0x256C, 'n'},     // ┼ ╪ ╫ ╬
    {0x2591, 'a'}, {0x2592, 'a'}, {0x2593, 'a'}, {0x2588, '0'},     // ░ ▒ ▓ █
    {0x00B0, 'f'}, {0x00B1, 'g'}, {0x2264, 'y'}, {0x2265, 'z'},     // ° ± ≤ ≥
    {0x03C0, '{'}, {0x00A3, '}'}, {0x00B7, '~'}, {0x2219, '~'},     // π £ · ∙
    {0x2666, '`'}, {0x2190, ','}, {0x2192, '+'}, {0x2191, '-'}, {0x2193, '.'},  // ♦ ← → ↑ ↓
};

// A close ASCII form of every byte's glyph: the control bytes' pictures,
// then 0x7F and the upper half.
constexpr std::string_view asciiLow = " oo*****#o#oo***><|!PS-|^v><L-^v";
constexpr std::string_view asciiHigh =
    "^"
    "CueaaaaceeeiiiAA" "EaAooouuyOUcLYPf" "aiounNao?--?" "?!<>" "###|++++++|+++++"
    "++++-++++++++=++" "+++++++++++#####" "aBGpSsutOOOd8oen" "=+><()/~o..vn2# ";
static_assert(asciiLow.size() == 0x20 && asciiHigh.size() == 0x81);

// A byte that no terminal takes as a control: never C0, DEL or C1.
bool Printable(std::uint8_t c) { return (c >= 0x20 && c < 0x7F) || c >= 0xA0; }

Glyph Byte(char c, bool lineDrawing) { return {{c, 0, 0}, 1, lineDrawing}; }
}  // namespace

GlyphTable EightBitGlyphs(const LocaleCharset& charset, std::string_view acsc)
{
    char lineChar[128] = {};  // the terminal's character for each VT100 name
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2)
        if (std::uint8_t(acsc[i]) < 128 && Printable(std::uint8_t(acsc[i + 1])))
            lineChar[std::uint8_t(acsc[i])] = acsc[i + 1];
    GlyphTable table{};
    for (int b = 0; b < 256; ++b) {
        Glyph& g = table[b];
        if (b >= 0x20 && b < 0x7F) {
            g = Byte(char(b), false);
            continue;
        }
        int own = charset.byteOf[b];
        if (b != 0 && own >= 0xA0 && own <= 0xFF) {
            g = Byte(char(own), false);
            continue;
        }
        g = Byte(b < 0x20 ? asciiLow[b] : asciiHigh[b - 0x7F], false);
        for (const LineGlyph& line : lineGlyphs)
            if (line.unicode == Cp437ToUnicode(std::uint8_t(b)) && lineChar[std::uint8_t(line.acs)])
                g = Byte(lineChar[std::uint8_t(line.acs)], true);
    }
    return table;
}
