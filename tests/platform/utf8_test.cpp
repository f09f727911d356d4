/*
 * Encodes code points at the edges of one to four bytes, then the surrogate 0xD800 and the too
 * large 0x110000, which both become U+FFFD.
 */
#include <gtest/gtest.h>

#include "utf8.h"

namespace {
TEST(Utf8, EveryLengthAndWhatNoUtf8Holds)
{
    struct Case {
        char32_t c;
        std::string utf8;
    } cases[] = {
        {U'A', "A"}, {U'\0', std::string(1, '\0')}, {U'é', "\xC3\xA9"}, {U'\u07FF', "\xDF\xBF"},
        {U'─', "\xE2\x94\x80"}, {U'\uFFFF', "\xEF\xBF\xBF"}, {U'\U0001F600', "\xF0\x9F\x98\x80"},
        {char32_t(0xD800), "\xEF\xBF\xBD"}, {char32_t(0x110000), "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        // The x already there shows that AppendUtf8 adds to the string and keeps what it held.
        std::string out = "x";
        AppendUtf8(out, c.c);
        EXPECT_EQ("x" + c.utf8, out) << std::hex << std::uint32_t(c.c);
    }
}
}  // namespace
