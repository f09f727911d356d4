/*
 * Checks the CP437 mapping in both directions: bytes 1 to 255 must give a printable character that
 * leads back to the same byte, and a character outside the set must give -1.
 */
#include <gtest/gtest.h>

#include "cp437.h"

namespace {
TEST(Cp437, EveryByteHasAGlyphThatLeadsBack)
{
    for (int b = 1; b < 256; ++b) {
        char32_t c = Cp437ToUnicode(std::uint8_t(b));
        EXPECT_GE(c, 0x20u) << b;  // never a control character
        EXPECT_NE(c, 0x7Fu) << b;
        EXPECT_EQ(b, UnicodeToCp437(c)) << b;
    }
    // Byte 0 shows the same blank as 0x20, so it has no round trip and the loop starts at 1.
    EXPECT_EQ(U' ', Cp437ToUnicode(0));
}

TEST(Cp437, KnownGlyphsAsUtf8)
{
    struct Case {
        std::uint8_t byte;
        const char* utf8;
    } cases[] = {
        {0x01, "☺"}, {0x0A, "◙"}, {0x1B, "←"}, {'A', "A"}, {0x7F, "⌂"},
        {0x81, "ü"}, {0xAF, "»"}, {0xAE, "«"}, {0xC9, "╔"}, {0xDB, "█"}, {0xE1, "ß"}, {0xFF, "\u00A0"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.utf8, Cp437Utf8(c.byte)) << int(c.byte);
}

TEST(Cp437, CharactersWithoutAByte)
{
    for (char32_t c : {U'€', U'\u0080', U'中', U'\U0001F600'}) EXPECT_EQ(-1, UnicodeToCp437(c));
}
}  // namespace
