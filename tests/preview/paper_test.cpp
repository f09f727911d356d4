// The paper strip: page length, form feeds, the perforation, sheets handed
// on as soon as they are finished.
#include <gtest/gtest.h>

#include "printed.h"

namespace {
// The sheets one stream must give: how many are handed on, the sheet X lands on, counted from 1,
// and X's baseline measured from that sheet's own top. A baseline of 0 marks a stream that prints
// no X.
struct SheetCase {
    std::string bytes;
    std::size_t pages;
    int pageOfX;
    std::int32_t baselineOfX;
};

TEST(Paper, PageLengthAndFormFeedPlaceTheSheets)
{
    // Sixty lines of 180 units move the head 10800 down, which still leaves X on sheet 1, at 11175
    // of 11880. With ESC N 6 the 66-line page keeps 60 lines to print on, so the same X goes to
    // sheet 2.
    const std::string sixtyLines = [] {
        std::string s;
        for (int i = 0; i < 60; ++i) s += "A\n";
        return s;
    }();
    // A first-line baseline is 270 + 105 = 375. Page length and sheet height are independent: with
    // ESC C 0 5, three feeds move 3 * 5400 = 16200 down the strip, so X's baseline of 16575 is
    // 4695 on sheet 2. Feeds with nothing printed after them add no sheet.
    const SheetCase cases[] = {
        {"X", 1, 1, 375},
        {"X\f", 1, 1, 375},
        {"A\fX", 2, 2, 375},
        {"\f\fX", 3, 3, 375},
        {"A\f\f\f", 1, 1, 0},
        {"A\n\fX", 2, 2, 375},
        {ESC + "C" + N(0) + N(5) + "A\fX", 1, 1, 270 + 5400 + 105},
        {ESC + "C" + N(0) + N(5) + "A\f\f\fX", 2, 2, 270 + 16200 + 105 - 11880},
        {ESC + "C" + N(10) + "A\fX", 1, 1, 270 + 1800 + 105},
        {"\n" + ESC + "C" + N(2) + "A\fX", 1, 1, 270 + 180 + 360 + 105},
        {ESC + "C" + N(0) + N(0) + "A\fX", 2, 2, 375},  // no length: stays
        {ESC + "C" + N(0) + N(23) + "A\fX", 2, 2, 375},  // past 22 inches: stays
        {ESC + "C" + N(128) + "A\fX", 2, 2, 375},       // past 127 lines: stays
        {ESC + "3" + N(0) + ESC + "C" + N(10) + "A\fX", 2, 2, 375},  // lines of no height: stays
        {sixtyLines + "X", 1, 1, 270 + 10800 + 105},
        {ESC + "N" + N(6) + sixtyLines + "X", 2, 2, 375},
        {ESC + "N" + N(6) + ESC + "O" + sixtyLines + "X", 1, 1, 270 + 10800 + 105},
        {ESC + "N" + N(66) + "A\nX", 1, 1, 375 + 180},  // longer than the page: ignored
        // ESC @ makes a 22-inch page 11 inches again, the head 12 inches down:
        // FF goes on from the page the head is on, never back up.
        {ESC + "C" + N(0) + N(22) + [] {
             // Each ESC J 216 is one inch, so the head ends at 270 + 12 * 1080 = 13230, past 11880
             // and so on the second 11-inch page. The FF after ESC @ therefore reaches the third.
             std::string feeds;
             for (int i = 0; i < 12; ++i) feeds += ESC + "J" + N(216);
             return feeds;
         }() + "A" + ESC + "@" + "\fX",
         3, 3, 375},
    };
    for (const SheetCase& c : cases) {
        const Printed printed = Print(c.bytes);
        ASSERT_EQ(c.pages, printed.pages.size()) << c.bytes;
        for (std::size_t i = 0; i < printed.pages.size(); ++i) {
            EXPECT_EQ(printed.pages[i].number, int(i + 1));
            EXPECT_EQ(6120, printed.pages[i].width);
            EXPECT_EQ(11880, printed.pages[i].height);
        }
        const std::vector<Glyph> x = Find(printed, U'X');
        if (c.baselineOfX == 0) {
            EXPECT_TRUE(x.empty());
            continue;
        }
        ASSERT_EQ(1u, x.size()) << c.bytes;
        EXPECT_EQ(c.pageOfX, x[0].page) << c.bytes;
        EXPECT_EQ(c.baselineOfX, x[0].baseline) << c.bytes;
        // The sheets before X's own are blank unless something else is on them.
        for (const Page& page : printed.pages)
            EXPECT_EQ(page.blank, page.texts.empty() && page.rules.empty() && page.dots.empty()) << c.bytes;
    }
}

// Neither spaces, line ends and form feeds nor NUL and BEL count as printing, and the two feeds
// add no second sheet. The warning belongs to no byte of the stream, hence the offset of -1.
TEST(Paper, NothingPrintedGivesOneBlankSheetAndSaysSo)
{
    for (const std::string& bytes : {std::string(), std::string("   \r\n\f\f"), N(0) + N(7)}) {
        const Printed printed = Print(bytes);
        ASSERT_EQ(1u, printed.pages.size());
        EXPECT_TRUE(printed.pages[0].texts.empty());
        EXPECT_TRUE(printed.pages[0].blank);
        ASSERT_EQ(1u, printed.warnings.size());
        EXPECT_EQ(-1, printed.warnings[0].offset);
        EXPECT_EQ("nothing printed", printed.warnings[0].text);
    }
}

// A glyph that straddles the edge is listed on both sheets, each time with the baseline from that
// sheet's top: 1000 + 105 = 1105 on the first, 1105 - 1080 = 25 on the second. The underline at
// 1120 lies wholly below the edge, so just sheet 2 has it.
TEST(Paper, ALineAcrossThePerforationShowsOnBothSheets)
{
    PaperSetup setup;
    setup.sheetHeight = 1080 * testScaleY;
    setup.offsetY = 1000 * testScaleY;
    const Printed text = Print(ESC + "-1X", setup);
    const std::vector<Glyph> x = Find(text, U'X');
    ASSERT_EQ(2u, x.size());
    EXPECT_EQ(1, x[0].page);
    EXPECT_EQ(1105, x[0].baseline);
    EXPECT_EQ(2, x[1].page);
    EXPECT_EQ(25, x[1].baseline);
    ASSERT_EQ(2u, text.pages.size());
    EXPECT_TRUE(text.pages[0].rules.empty());
    ASSERT_EQ(1u, text.pages[1].rules.size());
    EXPECT_EQ(1120 - 1080, text.pages[1].rules[0].y);

    // A dot is cut instead of repeated: 15 units from 1070 give 10 up to the edge at 1080 and 5 on
    // the next sheet.
    setup.offsetY = 1070 * testScaleY;
    const Printed dots = Print(ESC + "K" + N(1) + N(0) + N(0x80), setup);
    ASSERT_EQ(2u, dots.pages.size());
    ASSERT_EQ(1u, DotBoxes(dots.pages[0]).size());
    ASSERT_EQ(1u, DotBoxes(dots.pages[1]).size());
    EXPECT_EQ(1070, DotBoxes(dots.pages[0])[0].y);
    EXPECT_EQ(10, DotBoxes(dots.pages[0])[0].height);
    EXPECT_EQ(0, DotBoxes(dots.pages[1])[0].y);
    EXPECT_EQ(5, DotBoxes(dots.pages[1])[0].height);
}

TEST(Paper, TextPastTheSheetsEdgeIsLeftOut)
{
    // The wide right margin leaves the sheet's edge as the limit. A character counts by where it
    // starts, so the 83rd, from 6084 to 6156, stays although it reaches past 6120.
    const Printed printed = Print(ESC + "Q" + N(255) + std::string(100, 'A'));
    ASSERT_EQ(1u, printed.pages.size());
    ASSERT_EQ(1u, printed.pages[0].texts.size());
    EXPECT_EQ(83u, printed.pages[0].texts[0].text.size());  // the last starts at 180 + 82 * 72 < 6120
}

TEST(Paper, EachSheetIsHandedOnOnceFinished)
{
    std::vector<int> numbers;
    PrinterSinks sinks;
    sinks.page = [&](const Page& page) { numbers.push_back(page.number); };
    PrinterModel printer;
    StartPrinter(printer, PaperSetup{}, sinks);
    const std::string sheet = "X\n\n";
    // The count is checked on both sides of the FF: a printed sheet is held back until the feed,
    // then handed on within that same call and not at a later one.
    for (int i = 1; i <= 50; ++i) {
        FeedPrinter(printer, reinterpret_cast<const std::uint8_t*>(sheet.data()), sheet.size());
        EXPECT_EQ(numbers.size(), std::size_t(i - 1));
        FeedPrinter(printer, reinterpret_cast<const std::uint8_t*>("\f"), 1);
        ASSERT_EQ(numbers.size(), std::size_t(i));
        EXPECT_EQ(i, numbers.back());
    }
    // Nothing was printed after the last FF, so ending the stream must not add a 51st sheet.
    EndPrinter(printer);
    EXPECT_EQ(50u, numbers.size());
}
}  // namespace
