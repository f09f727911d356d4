// Where characters go and how they look: pitch, spacing, margins, tabs,
// styles and the character tables.
#include <gtest/gtest.h>

#include "printed.h"

namespace {
// Makes a std::string of a literal so that + can join more pieces to it. A NUL in the literal
// would end the view early, so zero bytes are added with N(0).
std::string Stream(std::string_view bytes) { return std::string(bytes); }

// A stream with a single X in it and where that X must come out. Across, 72 is one column at 10
// characters per inch and 180 is the left edge of the line.
struct AcrossCase {
    std::string bytes;
    std::int32_t x;        // of the first X
    std::int32_t advance;
    // Space after the character, kept apart from advance: the next one starts advance + gap
    // further on. After ESC SP 2 an A at 180 puts X at 180 + 72 + 12 = 264; double width doubles
    // both parts, to 144 and 24.
    std::int32_t gap;
    std::int32_t lineDown;  // lines below the first
};

TEST(Printer, PitchesMarginsAndTabsPlaceEachCharacter)
{
    const std::string eighty(80, 'A');
    // A literal is split after a hex escape where a hex digit follows, or the A of "AX" would be
    // read into the escape. In the unterminated ESC D lists the tab (9) is lower than 30, so it
    // ends the list and then moves X to column 20, 180 + 1440 = 1620; ESC (27) is lower than 50
    // and goes on to start ESC M. A right margin set in elite columns keeps its place when the
    // pitch changes: 3 * 60 = 180 units leave room for two characters of 72.
    const AcrossCase cases[] = {
        {"X", 180, 72, 0, 0},
        {"AX", 252, 72, 0, 0},
        {ESC + "MAX", 240, 60, 0, 0},
        {ESC + "gAX", 228, 48, 0, 0},
        {"\x0f" "AX", 222, 42, 0, 0},
        {ESC + "M\x0f" "AX", 216, 36, 0, 0},
        {ESC + "!" + N(0x04) + "AX", 222, 42, 0, 0},
        {ESC + "!" + N(0x01) + "AX", 240, 60, 0, 0},
        {"\x0f\x12" "AX", 252, 72, 0, 0},
        {"\x0e" "AX", 324, 144, 0, 0},
        {ESC + "\x0e" "AX", 324, 144, 0, 0},
        {ESC + "\x0f" "AX", 222, 42, 0, 0},
        {ESC + "!" + N(0x20) + "AX", 324, 144, 0, 0},
        {"\x0e" + std::string(40, 'A') + "X", 180, 72, 0, 1},  // the wrap ends one-line double width
        {ESC + "W1AX", 324, 144, 0, 0},
        {ESC + "W" + N(1) + ESC + "W" + N(0) + "AX", 252, 72, 0, 0},
        {"\x0e" "A\nX", 180, 72, 0, 1},
        {"\x0e" "A\x14X", 324, 72, 0, 0},
        {ESC + " " + N(2) + "AX", 264, 72, 12, 0},
        {ESC + " " + N(2) + "\x0e" "AX", 348, 144, 24, 0},
        {ESC + "$" + N(10) + N(0) + "X", 300, 72, 0, 0},
        {ESC + "$" + N(0) + N(2) + "X", 180, 72, 0, 0},  // past the right margin: stays
        {"AAAA" + ESC + "\\" + N(0xF4) + N(0xFF) + "X", 396, 72, 0, 0},
        {"A\tX", 756, 72, 0, 0},
        {"AAAAAAAAA\tX", 1332, 72, 0, 0},
        {ESC + "D" + N(3) + N(7) + N(0) + "\tX", 396, 72, 0, 0},
        {ESC + "D" + N(3) + N(7) + N(0) + "\t\tX", 684, 72, 0, 0},
        {ESC + "D" + N(3) + N(7) + N(0) + "\t\t\tX", 684, 72, 0, 0},
        {ESC + "D" + N(0) + "\tX", 180, 72, 0, 0},
        // A value not above the one before ends the list and is data again.
        {ESC + "D" + N(20) + N(30) + "\tX", 1620, 72, 0, 0},
        {ESC + "D" + N(40) + N(50) + ESC + "MX", 180, 60, 0, 0},
        {ESC + "D" + N(3) + N(3) + "\tX", 396, 72, 0, 0},
        {ESC + "e" + N(0) + N(2) + "\tX", 324, 72, 0, 0},
        {"AB\bX", 252, 72, 0, 0},
        {"\bX", 180, 72, 0, 0},
        {ESC + "l" + N(5) + "X", 540, 72, 0, 0},
        {ESC + "l" + N(5) + "A\rX", 540, 72, 0, 0},
        {ESC + "l" + N(5) + "A\nX", 540, 72, 0, 1},
        {ESC + "Q" + N(3) + "AAAX", 180, 72, 0, 1},
        {ESC + "M" + ESC + "Q" + N(3) + ESC + "P" + "AAX", 180, 72, 0, 1},  // 3 elite columns
        {eighty + "X", 180, 72, 0, 1},
        {ESC + "f" + N(0) + N(3) + "X", 396, 72, 0, 0},
        {ESC + "f" + N(1) + N(2) + "X", 180, 72, 0, 2},
        {"ABC\x18X", 180, 72, 0, 0},
    };
    for (const AcrossCase& c : cases) {
        const Printed printed = Print(c.bytes);
        const std::vector<Glyph> x = Find(printed, U'X');
        ASSERT_EQ(1u, x.size()) << c.bytes;
        EXPECT_EQ(c.x, x[0].x) << c.bytes;
        EXPECT_EQ(c.advance, x[0].run->advance) << c.bytes;
        EXPECT_EQ(c.gap, x[0].run->gap) << c.bytes;
        EXPECT_EQ(x[0].baseline, homeY + baselineDrop + c.lineDown * 180) << c.bytes;
    }
}

// CAN drops ABC and takes the head back to the left margin without a line feed, so X stands alone
// on the first line.
TEST(Printer, CancelledLineIsNotPrinted)
{
    const Printed printed = Print("ABC\x18X\r\nD");
    ASSERT_EQ(1u, printed.pages.size());
    EXPECT_EQ(U"X|D|", PageText(printed.pages[0]));
}

struct DownCase {
    std::string bytes;
    std::int32_t baseline;  // of X, below the top of the first sheet
    std::int32_t x = homeX;
};

// Down the page 180 is the default feed of 1/6 in. ESC 3 counts 1/216 in, ESC A 1/72 and ESC +
// 1/360, so 36, 12 and 60 all come to 180; ESC 0 is 1/8 in, 135, and ESC 1 is 7/72 in, 105.
TEST(Printer, LineSpacingAndFeedsMoveTheHeadDown)
{
    // ESC j 255 asks for 1275 units up from only 180 down, so it stops at the first line. In the
    // last case each of the 10000 feeds is 5 units: 50375 in all, or 2855 once four sheets of
    // 11880 are taken off. A rounding error per feed would add up 10000 times and show here.
    const DownCase cases[] = {
        {"X", 375},
        {"\nX", 555},
        {"\rX", 375},
        {"\v" "X", 555},
        {ESC + "0\nX", 375 + 135},
        {ESC + "1\nX", 375 + 105},
        {ESC + "3" + N(36) + "\nX", 375 + 180},
        {ESC + "A" + N(12) + "\nX", 375 + 180},
        {ESC + "+" + N(60) + "\nX", 375 + 180},
        {ESC + "A" + N(12) + ESC + "2\nX", 375 + 180},
        {"A" + ESC + "J" + N(36) + "X", 375 + 180, 252},
        {"\n\n" + ESC + "j" + N(36) + "X", 375 + 180},
        {"\nAB" + ESC + "@X", 375 + 180, 324},  // the paper and the head stay
        {"\n" + ESC + "j" + N(255) + "X", 375},  // never above the top of form
        {ESC + "B" + N(3) + N(0) + "\v" "X", 375 + 540},
        {ESC + "B" + N(3) + N(5) + N(0) + "\v\v" "X", 375 + 900},
        {ESC + "3" + N(1) + std::string(10000, '\n') + "X", 270 + 50000 + 105 - 4 * 11880},  // no drift
    };
    for (const DownCase& c : cases) {
        // The Printed is a temporary that is gone after this statement, so the checks below read
        // the glyph's own position and never follow its run.
        const std::vector<Glyph> x = Find(Print(c.bytes), U'X');
        ASSERT_EQ(1u, x.size()) << c.bytes;
        EXPECT_EQ(c.baseline, x[0].baseline) << c.bytes;
        EXPECT_EQ(c.x, x[0].x) << c.bytes;
    }
}

TEST(Printer, TwentyFourPinPrintersCountOtherUnits)
{
    const DownCase cases[] = {
        {ESC + "3" + N(30) + "\nX", 375 + 180},
        {ESC + "A" + N(10) + "\nX", 375 + 180},
        {ESC + "J" + N(30) + "X", 375 + 180},
        {"AAAA" + ESC + "\\" + N(0xF4) + N(0xFF) + "X", 375, 180 + 288 - 48},
    };
    PaperSetup setup;
    setup.family = PrinterFamily::TwentyFourPin;
    for (const DownCase& c : cases) {
        const std::vector<Glyph> x = Find(Print(c.bytes, setup), U'X');
        ASSERT_EQ(1u, x.size()) << c.bytes;
        EXPECT_EQ(c.baseline, x[0].baseline) << c.bytes;
        EXPECT_EQ(c.x, x[0].x) << c.bytes;
    }
}

// The defaults are those of a plain X, so a case names just what its stream changes; one with
// bytes alone checks that a style is off again or never came on.
struct StyleCase {
    std::string bytes;
    bool bold = false, italic = false;
    std::int32_t size = 180;
    std::int32_t baseline = 375;
    InkColor color = InkColor::Black;
    bool serif = false;
};

TEST(Printer, StylesReachTheRuns)
{
    // Scripts are 120 high, with baselines at 340 and 395 around the normal 375. Double height
    // doubles the drop from the top of the line, 105 to 210, so the baseline goes to 480. Switches
    // take a byte or a digit alike, N(1) or "1". In ESC ! the 0x48 joins 0x40, italic, and 0x08,
    // bold.
    const StyleCase cases[] = {
        {"X"},
        {ESC + "EX", true},
        {ESC + "E" + ESC + "FX"},
        {ESC + "GX", true},
        {ESC + "G" + ESC + "HX"},
        {ESC + "4X", false, true},
        {ESC + "4" + ESC + "5X"},
        {ESC + "t" + N(0) + N('X' | 0x80), false, true},
        {ESC + "!" + N(0x48) + "X", true, true},
        {ESC + "!" + N(0x10) + "X", true},
        {ESC + "E" + ESC + "4" + ESC + "@X"},
        {ESC + "S" + N(0) + "X", false, false, 120, 270 + 70},
        {ESC + "S1X", false, false, 120, 270 + 125},
        {ESC + "S" + N(0) + ESC + "TX"},
        // Right after the other script: a run of its own at its own height.
        {ESC + "S" + N(0) + "a" + ESC + "S" + N(1) + "X", false, false, 120, 270 + 125},
        {ESC + "S" + N(1) + "a" + ESC + "S" + N(0) + "X", false, false, 120, 270 + 70},
        {ESC + "S" + N(0) + "a" + ESC + "T" + ESC + "S" + N(1) + "X", false, false, 120, 270 + 125},
        {ESC + "w1X", false, false, 360, 270 + 210},
        {ESC + "w1" + ESC + "w0X"},
        {ESC + "r" + N(5) + "X", false, false, 180, 375, InkColor::Red},
        {ESC + "r" + N(2) + "X", false, false, 180, 375, InkColor::Cyan},
        {ESC + "r" + N(9) + "X"},
        {ESC + "x1X", false, false, 180, 375, InkColor::Black, true},
        {ESC + "x" + N(1) + ESC + "k" + N(1) + "X"},
        {ESC + "x" + N(1) + ESC + "k" + N(1) + ESC + "k" + N(0) + "X", false, false, 180, 375, InkColor::Black, true},
        {ESC + "x" + N(1) + ESC + "k" + N(5) + "X", false, false, 180, 375, InkColor::Black, true},
        {ESC + "k" + N(0) + "X"},  // draft whatever the typeface
        {ESC + "x1" + ESC + "x0X"},
        {ESC + "x1" + ESC + "@X"},
    };
    for (const StyleCase& c : cases) {
        const Printed printed = Print(c.bytes);
        const std::vector<Glyph> x = Find(printed, U'X');
        ASSERT_EQ(1u, x.size()) << c.bytes;
        const TextRun& run = *x[0].run;
        EXPECT_EQ(c.bold, run.bold) << c.bytes;
        EXPECT_EQ(c.italic, run.italic) << c.bytes;
        EXPECT_EQ(c.size, run.size) << c.bytes;
        EXPECT_EQ(c.baseline, run.baseline) << c.bytes;
        EXPECT_EQ(c.color, run.color) << c.bytes;
        EXPECT_EQ(c.serif, run.serif) << c.bytes;
    }
}

TEST(Printer, UnderlineIsOneRuleUnderTheCharactersAndTheSpacesBetween)
{
    // Counted from column 0, "AB C" fills 1 to 4 and "EF" 7 and 8, so the rules start at 180 + 72
    // = 252 and 180 + 7 * 72 = 684.
    const Printed printed = Print("a" + ESC + "-1AB C" + ESC + "-0d " + ESC + "-" + N(1) + ESC + " " + N(1) + "EF");
    ASSERT_EQ(1u, printed.pages.size());
    const std::vector<Box>& rules = printed.pages[0].rules;
    ASSERT_EQ(2u, rules.size());
    EXPECT_EQ(252, rules[0].x);
    EXPECT_EQ(4 * 72, rules[0].width);
    EXPECT_EQ(375 + 15, rules[0].y);
    EXPECT_EQ(15, rules[0].height);
    EXPECT_EQ(180 + 7 * 72, rules[1].x);
    // ESC SP 1 puts 6 units after a character, but the rule includes just the gap between E and F
    // and ends where F does.
    EXPECT_EQ(2 * 72 + 6, rules[1].width);
    EXPECT_EQ(U"a|AB C|d |EF|", PageText(printed.pages[0]));

    EXPECT_EQ(1u, Print(ESC + "!" + N(0x80) + "AB").pages[0].rules.size());
    EXPECT_EQ(0u, Print(ESC + "!" + N(0x80) + ESC + "!" + N(0) + "AB").pages[0].rules.size());
    EXPECT_EQ(1u, Print(ESC + "-1   ").pages[0].rules.size());  // underlined blanks print
}

TEST(Printer, RunsSplitWhereTheStyleChanges)
{
    const Printed printed = Print("ab" + ESC + "Ecd" + ESC + "Fe  f");
    ASSERT_EQ(1u, printed.pages.size());
    EXPECT_EQ(U"ab|cd|e  f|", PageText(printed.pages[0]));
}

struct TableCase {
    std::string bytes;
    char32_t shown;
    bool italic = false;
};

TEST(Printer, CharacterTablesAndNationalSets)
{
    // ESC = clears the top bit of the data, so C1 prints as 41, the A; ESC > sets it, so A becomes
    // C1, a box character. ESC # ends either, and must be understood as a command while the bit is
    // still being forced. The upper half of the italic table follows the national set too, as 0x80
    // | '[' shows.
    const TableCase cases[] = {
        {N(0xC4), U'\u2500'}, {N(0xB3), U'\u2502'}, {N(0xDA), U'\u250C'}, {N(0x82), U'é'}, {N(0x84), U'ä'},
        {N(0x80), U'Ç'},
        {ESC + "t" + N(1) + N(0xC4), U'\u2500'},
        {ESC + "t" + N(0) + N(0xC1), U'A', true},
        {ESC + "R" + N(2) + "[", U'Ä'},
        {ESC + "R" + N(2) + "~", U'ß'},
        {ESC + "R" + N(1) + "@", U'à'},
        {ESC + "R" + N(3) + "#", U'£'},
        {ESC + "R" + N(4) + "|", U'ø'},
        {ESC + "R" + N(5) + "`", U'é'},
        {ESC + "R" + N(6) + "~", U'ì'},
        {ESC + "R" + N(7) + "#", U'₧'},
        {ESC + "R" + N(2) + "A", U'A'},
        {ESC + "R" + N(2) + ESC + "R" + N(0) + "{", U'{'},
        {ESC + "R" + N(2) + ESC + "R" + N(99) + "[", U'Ä'},  // no such set: stays
        {ESC + "t" + N(0) + ESC + "R" + N(2) + N(0x80 | '['), U'Ä', true},
        {ESC + "=" + N(0xC1), U'A'},
        {ESC + ">" + "A", U'\u2534'},
        {ESC + ">" + ESC + "#" + "A", U'A'},
    };
    for (const TableCase& c : cases) {
        const Printed printed = Print(c.bytes);
        ASSERT_EQ(1u, printed.pages.size()) << c.bytes;
        ASSERT_EQ(1u, printed.pages[0].texts.size()) << c.bytes;
        const TextRun& run = printed.pages[0].texts[0];
        EXPECT_EQ(run.text, std::u32string(1, c.shown)) << c.bytes;
        EXPECT_EQ(c.italic, run.italic) << c.bytes;
    }
}

TEST(Printer, ControlCodesPrintNothing)
{
    const Printed printed = Print(Stream("A\x07\x7f") + N(0) + "\x01\x1a\x1c" + N(0x90) + "B");
    ASSERT_EQ(1u, printed.pages.size());
    EXPECT_EQ(U"A\u00C9B|", PageText(printed.pages[0]));  // 0x90 is É in code page 437
    // In the italic table 0x90 is 0x10 with the top bit set, a control code, so nothing prints for
    // it.
    const Printed italic = Print(ESC + "t" + N(0) + "A" + N(0x90) + "B");
    EXPECT_EQ(U"AB|", PageText(italic.pages[0]));
}

// ESC I 1: the codes that are no commands print their glyphs of the table.
TEST(Printer, PrintableControlCodesShowTheirGlyphs)
{
    // 0x07, 0x7F and 0x0E show no glyph even under ESC I 1. The 0x0E still turns on double width,
    // which puts the A in a run of its own.
    const std::string codes = N(0x01) + N(0x07) + N(0x10) + N(0x1C) + N(0x7F) + "\x0e";
    EXPECT_EQ(U"\u263A\u25BA\u221F|A|", PageText(Print(ESC + "I" + N(1) + codes + "A").pages[0]));
    EXPECT_EQ(U" \u00A7\u2192A|", PageText(Print(ESC + "I1" + N(0) + N(0x15) + N(0x1A) + "A").pages[0]));
    EXPECT_EQ(U"A|", PageText(Print(ESC + "I1" + ESC + "I0" + codes + "A").pages[0]));
    EXPECT_EQ(U"A|", PageText(Print(ESC + "I1" + ESC + "@" + codes + "A").pages[0]));
    // With the italic table 0x81 and 0x90 stand for 0x01 and 0x10 and show those glyphs in
    // italics.
    const Printed italic = Print(ESC + "I1" + ESC + "t" + N(0) + N(0x81) + N(0x90));
    ASSERT_EQ(1u, italic.pages[0].texts.size());
    EXPECT_EQ(U"\u263A\u25BA", italic.pages[0].texts[0].text);
    EXPECT_TRUE(italic.pages[0].texts[0].italic);
    EXPECT_EQ(U"\u00C9|", PageText(Print(ESC + "I1" + N(0x90)).pages[0]));
}
}  // namespace
