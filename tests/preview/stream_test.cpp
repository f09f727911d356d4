// Bad and split streams: unknown and skipped commands, commands cut off by
// the end, pieces of any size, and the family a stream is written for.
#include <gtest/gtest.h>

#include "printed.h"

namespace {
// The whole outcome of one stream that fits on one sheet: its text, with '|' after each run, and
// every warning with its byte offset, in the order given.
struct WarningCase {
    std::string bytes;
    std::u32string text;  // of the page
    std::vector<std::pair<std::int64_t, std::string>> warnings;
    PrinterFamily family = PrinterFamily::NinePin;
};

// The text proves that exactly the command's own bytes were skipped: one byte too few would print
// as a character, one too many would swallow the letter after it.
TEST(Stream, SkippedAndCutOffCommandsAreNamedWithTheirOffset)
{
    // A kind of warning comes once, at its first offset: the second ESC 0x9B, at 5, adds none,
    // while ESC z and ESC ~ count apart. Double strike on bold is reported at 5, where B is
    // printed, and not at ESC G at 3. An unknown ESC ( command that is also cut off gives two
    // warnings at one offset.
    const WarningCase cases[] = {
        {"AB" + ESC + N(0x9B) + "C" + ESC + N(0x9B) + "D", U"ABCD|", {{2, "ESC 0x9B not known, skipped"}}},
        {ESC + "zA" + ESC + "~B" + ESC + "zC", U"ABC|", {{0, "ESC z not known, skipped"}, {3, "ESC ~ not known, skipped"}}},
        {ESC + N(0x0C) + "A", U"A|", {{0, "ESC FF not known, skipped"}}},
        {"X" + ESC + "(Z" + N(2) + N(0) + "ABY", U"XY|", {{1, "ESC ( Z not known, skipped"}}},
        {ESC + "(" + N(0x01) + N(0) + N(0) + "Y", U"Y|", {{0, "ESC ( SOH not known, skipped"}}},
        {ESC + "&" + N(0) + "AB" + std::string(24, 'z') + "X", U"X|", {{0, "ESC & downloaded characters not drawn, skipped"}}},
        {ESC + "&" + N(0) + "AA" + N(0) + N(2) + N(0) + "zzzzzzX", U"X|",
         {{0, "ESC & downloaded characters not drawn, skipped"}}, PrinterFamily::TwentyFourPin},
        {ESC + ":" + N(0) + N(0) + N(0) + ESC + "%" + N(1) + ESC + "x1" + ESC + "k" + N(1) + ESC + "p1X", U"X|",
         {{14, "proportional spacing drawn at fixed pitch"}}},
        // What is drawn otherwise than printed: named once a kind.
        {ESC + "k" + N(4) + ESC + "x1A" + ESC + "k" + N(7) + "B" + ESC + "a" + N(1) + "C" + ESC + "a" + N(2) + "D",
         U"ABCD|", {{0, "ESC k 4 typeface drawn as Roman"}, {11, "ESC a 1 justification not drawn, left aligned"}}},
        {"A" + ESC + "E" + ESC + "GBC" + ESC + "!" + N(0x02) + "D" + ESC + "p" + N(0) + ESC + "p" + N(1), U"A|BC|D|",
         {{5, "double strike on bold drawn as bold"}, {7, "proportional spacing drawn at fixed pitch"}}},
        {ESC + "C" + N(0) + N(127) + "A" + ESC + "C" + N(0) + N(23) + ESC + "C" + N(128) + "B", U"AB|",
         {{0, "ESC C 0 127 page length out of range, ignored"}}},
        {ESC + "." + N(0) + N(20) + N(20) + N(1) + N(16) + N(0) + "zzX", U"X|", {}},
        {ESC + "." + N(1) + N(20) + N(20) + N(2) + N(24) + N(0) + N(0xFE) + "z" + N(2) + "zzzX", U"X|", {}},
        {ESC + "B" + N(2) + N(4) + N(0) + ESC + "b" + N(0) + N(1) + N(0) + "X", U"X|", {}},
        {"X" + ESC, U"X|", {{1, "ESC cut off by the end of the input, dropped"}}},
        {"X" + ESC + "3", U"X|", {{1, "ESC 3 cut off by the end of the input, dropped"}}},
        {"X" + ESC + "C" + N(0), U"X|", {{1, "ESC C cut off by the end of the input, dropped"}}},
        {"X" + ESC + "D" + N(1) + N(2), U"X|", {{1, "ESC D cut off by the end of the input, dropped"}}},
        {"X" + ESC + "(Z" + N(9) + N(0) + "A", U"X|",
         {{1, "ESC ( Z not known, skipped"}, {1, "ESC ( cut off by the end of the input, dropped"}}},
        {"X" + ESC + "(C" + N(4) + N(0) + "A", U"X|", {{1, "ESC ( cut off by the end of the input, dropped"}}},
    };
    for (const WarningCase& c : cases) {
        PaperSetup setup;
        setup.family = c.family;
        const Printed printed = Print(c.bytes, setup);
        ASSERT_EQ(1u, printed.pages.size()) << c.bytes;
        EXPECT_EQ(c.text, PageText(printed.pages[0])) << c.bytes;
        // Comparing the full list, not just looking for the expected entries, also fails on an
        // extra, repeated or reordered warning.
        std::vector<std::pair<std::int64_t, std::string>> warnings;
        for (const PrinterWarning& w : printed.warnings) warnings.emplace_back(w.offset, w.text);
        EXPECT_EQ(c.warnings, warnings) << c.bytes;
    }
}

// A stream that uses most of what the model knows.
std::string Mixed()
{
    // Any edit here must keep the stream at three sheets or more, as the test below asserts.
    // Counted data has to match its count too, or the bytes after it change meaning.
    std::string s = ESC + "@" + ESC + "C" + N(0) + N(2) + "Title\x0e wide\n";
    s += ESC + "D" + N(4) + N(12) + N(0) + "a\tb\tc\r\n";
    s += ESC + "-1under" + ESC + "-0 " + ESC + "E" + ESC + "4bold" + ESC + "@";
    // The count of 4 covers exactly the four bytes after it, so the newline that follows is a
    // command again and not image data.
    s += ESC + "K" + N(4) + N(0) + N(0xF0) + N(0x0F) + N(0xAA) + N(0x55) + "\n";
    s += ESC + "R" + N(2) + "[]" + ESC + "t" + N(0) + N(0xC1) + N(0xC4) + ESC + "t" + N(1) + N(0xC4) + "\n";
    s += ESC + "3" + N(100) + "x\nx\nx\n" + ESC + "*" + N(39) + N(2) + N(0) + "abcdef" + ESC + "J" + N(200);
    // Two unknown commands, one of them with a length and three data bytes, put warnings into the
    // result, so their offsets are compared across splits as well.
    s += ESC + N(0x9B) + "\f" + ESC + "S" + N(0) + "sup" + ESC + "T" + ESC + "w1big" + ESC + "(Z" + N(3) + N(0) + "abc";
    // A hex escape takes in every hex digit after it. The one before "gone" ends where it should
    // because g is not a hex digit; a word starting with a to f would need a split literal.
    s += ESC + "$" + N(30) + N(0) + "far" + ESC + "\\" + N(0x10) + N(0) + "rel\x18gone\n" + ESC + "l" + N(3) + "left\f";
    // The image announces nine columns and brings one, so the stream ends inside a command and the
    // cut-off warning is compared too.
    s += "end" + ESC + "K" + N(9) + N(0) + "\xff";
    return s;
}

// One string for a whole run, warnings included, so that a single comparison catches a shifted
// offset as well as a changed page.
std::string Pages(const Printed& printed)
{
    std::string all;
    for (const Page& page : printed.pages) all += Describe(page);
    for (const PrinterWarning& w : printed.warnings) all += std::to_string(w.offset) + ' ' + w.text + '\n';
    return all;
}

TEST(Stream, PiecesOfAnySizeGiveTheSamePages)
{
    const std::string stream = Mixed();
    const std::string whole = Pages(Print(stream));
    ASSERT_GE(Print(stream).pages.size(), 3u);
    // Pieces of one byte break every command between all its bytes; pieces of 7 also let several
    // commands share a piece.
    EXPECT_EQ(whole, Pages(Print(stream, PaperSetup{}, 1)));
    EXPECT_EQ(whole, Pages(Print(stream, PaperSetup{}, 7)));
    // Cut in two at every byte.
    for (std::size_t cut = 1; cut < stream.size(); ++cut) {
        // Print can only cut at regular steps, so the model is driven by hand here. The pages need
        // the same conversion to test units that Print made for the expected string. The cut runs
        // from 1 to size - 1, so neither part is empty.
        Printed printed;
        PrinterSinks sinks;
        sinks.page = [&](const Page& page) { printed.pages.push_back(PageInTestUnits(page)); };
        sinks.warning = [&](const PrinterWarning& w) { printed.warnings.push_back(w); };
        PrinterModel printer;
        StartPrinter(printer, PaperSetup{}, sinks);
        const auto* data = reinterpret_cast<const std::uint8_t*>(stream.data());
        FeedPrinter(printer, data, cut);
        FeedPrinter(printer, data + cut, stream.size() - cut);
        EndPrinter(printer);
        ASSERT_EQ(whole, Pages(printed)) << "cut at " << cut;
    }
}

TEST(Stream, HostileStreamsStayBounded)
{
    // One sheet overprinted without end: the sheet holds a bounded number of text runs.
    std::string overprint;
    // Each round adds a run at the same place, so 300000 rounds go 50000 past the limit without
    // ever leaving the sheet. However many are dropped, one warning is expected.
    for (int i = 0; i < 300000; ++i) overprint += "A\r";
    const Printed printed = Print(overprint, PaperSetup{}, 4096);
    ASSERT_EQ(1u, printed.pages.size());
    EXPECT_LE(printed.pages[0].texts.size(), 250000u);
    ASSERT_EQ(1u, printed.warnings.size());
    EXPECT_EQ("more than 250000 text runs on one page, the rest dropped", printed.warnings[0].text);

    // A flood of NULs, then text where it belongs.
    const std::vector<Glyph> x = Find(Print(std::string(100000, '\0') + "X"), U'X');
    ASSERT_EQ(1u, x.size());
    EXPECT_EQ(homeX, x[0].x);
}

struct FamilyCase {
    std::string bytes;
    PrinterFamily family;
};

// The family must be known before printing starts, so it is found from the bytes alone, and a
// stream without any 24-pin sign counts as nine-pin, even an empty one.
TEST(Stream, TheFamilyComesFromTheFirst64KB)
{
    const PrinterFamily nine = PrinterFamily::NinePin, lq = PrinterFamily::TwentyFourPin;
    // The mode byte is enough: ESC * 39 decides without its column count. After ESC K 3 0, the
    // bytes ESC * 40 are the three image columns, so they decide nothing. In the last case 65536
    // letters fill the 64 KB and ESC + begins on the first byte after it.
    const FamilyCase cases[] = {
        {"", nine},
        {"plain text\r\n", nine},
        {ESC + "*" + N(5) + N(1) + N(0) + N(0), nine},
        {ESC + "*" + N(32) + N(1) + N(0) + "abc", lq},
        {ESC + "*" + N(39), lq},
        {ESC + "+" + N(30), lq},
        {ESC + "(U" + N(1) + N(0) + N(10), lq},
        {ESC + "K" + N(3) + N(0) + ESC + "*" + N(40) + "A", nine},  // image data, no command
        {std::string(64 * 1024, 'A') + ESC + "+" + N(30), nine},
    };
    for (const FamilyCase& c : cases)
        EXPECT_EQ(c.family, DetectFamily(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()))
            << c.bytes;
}
}  // namespace
