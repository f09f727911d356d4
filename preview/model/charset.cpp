/*
 * Turns a printed byte into the character it shows, given a character table and a national set.
 * GlyphOf is the normal route: the lower half goes through AsciiGlyph, which swaps in the national
 * characters, and the upper half comes from a code page or repeats the lower half in italics.
 * ControlGlyph is the second route, for control codes that may print as symbols. A code of 0 means
 * no glyph, and no state is kept between calls.
 */
#include "charset.h"

#include "codepages.h"
#include "cp437.h"

namespace {
// The twelve codes the national sets replace, in the order of the rows below.
constexpr std::uint8_t nationalCodes[12] = {0x23, 0x24, 0x40, 0x5B, 0x5C, 0x5D, 0x5E, 0x60, 0x7B, 0x7C, 0x7D, 0x7E};

// Rows 0 to 13 are indexed by the number ESC R gives; set 64 is stored in row 14, and AsciiGlyph
// maps it there.
constexpr char32_t nationalSets[15][12] = {
    {U'#', U'$', U'@', U'[', U'\\', U']', U'^', U'`', U'{', U'|', U'}', U'~'},       // 0 USA
    {U'#', U'$', U'à', U'°', U'ç', U'§', U'^', U'`', U'é', U'ù', U'è', U'¨'},        // 1 France
    {U'#', U'$', U'§', U'Ä', U'Ö', U'Ü', U'^', U'`', U'ä', U'ö', U'ü', U'ß'},        // 2 Germany
    {U'£', U'$', U'@', U'[', U'\\', U']', U'^', U'`', U'{', U'|', U'}', U'~'},       // 3 UK
    {U'#', U'$', U'@', U'Æ', U'Ø', U'Å', U'^', U'`', U'æ', U'ø', U'å', U'~'},        // 4 Denmark I
    {U'#', U'¤', U'É', U'Ä', U'Ö', U'Å', U'Ü', U'é', U'ä', U'ö', U'å', U'ü'},        // 5 Sweden
    {U'#', U'$', U'@', U'°', U'\\', U'é', U'^', U'ù', U'à', U'ò', U'è', U'ì'},       // 6 Italy
    {U'₧', U'$', U'@', U'¡', U'Ñ', U'¿', U'^', U'`', U'¨', U'ñ', U'}', U'~'},        // 7 Spain I
    {U'#', U'$', U'@', U'[', U'¥', U']', U'^', U'`', U'{', U'|', U'}', U'~'},        // 8 Japan
    {U'#', U'¤', U'É', U'Æ', U'Ø', U'Å', U'Ü', U'é', U'æ', U'ø', U'å', U'ü'},        // 9 Norway
    {U'#', U'$', U'É', U'Æ', U'Ø', U'Å', U'Ü', U'é', U'æ', U'ø', U'å', U'ü'},        // 10 Denmark II
    {U'#', U'$', U'á', U'¡', U'Ñ', U'¿', U'é', U'`', U'í', U'ñ', U'ó', U'ú'},        // 11 Spain II
    {U'#', U'$', U'á', U'¡', U'Ñ', U'¿', U'é', U'ü', U'í', U'ñ', U'ó', U'ú'},        // 12 Latin America
    {U'#', U'$', U'@', U'[', U'₩', U']', U'^', U'`', U'{', U'|', U'}', U'~'},        // 13 Korea
    {U'#', U'$', U'§', U'°', U'\'', U'"', U'¶', U'`', U'©', U'®', U'†', U'™'},       // 64 Legal
};

constexpr int legalSet = 64;

// Byte -> column of nationalSets, -1 for the codes every set shares.
constexpr auto nationalColumn = [] {
    struct Columns {
        std::int8_t of[128];
    } c{};
    for (int b = 0; b < 128; ++b) c.of[b] = -1;
    for (int i = 0; i < 12; ++i) c.of[nationalCodes[i]] = std::int8_t(i);
    return c;
}();

// b must be below 128 and nationalSet one that IsNationalSet accepts, as both index arrays
// unchecked. For 0x5B in set 2 the column is 3 and the glyph Ä; 0x41 has column -1 and stays A.
char32_t AsciiGlyph(std::uint8_t b, std::uint8_t nationalSet)
{
    const int column = nationalColumn.of[b];
    if (column < 0) return b;
    return nationalSets[nationalSet == legalSet ? 14 : nationalSet][column];
}
}  // namespace

PrintedGlyph ControlGlyph(std::uint8_t byte, CharacterTable table)
{
    // The italic symbols do not pass through the mask below, so 0x87 has a glyph while 0x07
    // remains a command.
    const std::uint8_t low = byte & 0x7F;
    if (byte >= 0x80 && low < 0x20)
        return table == CharacterTable::Italic ? PrintedGlyph{Cp437ToUnicode(low), true} : PrintedGlyph{};
    // 0-6, 16, 17, 21-23, 25, 26 and 28-31.
    constexpr std::uint32_t printable = 0xF6E3007Fu;
    if (byte < 0x20 && (printable >> byte & 1)) return {Cp437ToUnicode(byte), false};
    return {};
}

bool IsNationalSet(std::uint8_t n) { return n <= 13 || n == legalSet; }

std::optional<CharacterTable> CodePageTable(std::uint8_t d2, std::uint8_t d3)
{
    if (d3 != 0) return std::nullopt;
    switch (d2) {
    case 0: return CharacterTable::Italic;
    case 1: return CharacterTable::Graphics;
    case 3: return CharacterTable::Pc850;
    case 7: return CharacterTable::Pc860;
    case 8: return CharacterTable::Pc863;
    case 9: return CharacterTable::Pc865;
    default: return std::nullopt;
    }
}

PrintedGlyph GlyphOf(std::uint8_t byte, CharacterTable table, std::uint8_t nationalSet)
{
    if (byte < 0x80) return {byte >= 0x20 && byte < 0x7F ? AsciiGlyph(byte, nationalSet) : 0, false};
    if (table == CharacterTable::Graphics) return {Cp437ToUnicode(byte), false};
    if (table != CharacterTable::Italic) return {CodePageUpper(table, byte), false};
    // The national set applies to the italic half too: 0xA3 in set 3 becomes 0x23, which gives an
    // italic £.
    const std::uint8_t low = byte & 0x7F;
    if (low < 0x20 || low == 0x7F) return {};
    return {AsciiGlyph(low, nationalSet), true};
}
