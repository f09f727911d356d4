// The paper strip: page length, form feeds, the perforation, sheets handed
// on as soon as they are finished.
#include <gtest/gtest.h>

#include "printed.h"

namespace {
struct SheetCase {
    std::string bytes;
    std::size_t pages;
    int pageOfX;
    std::int32_t baselineOfX;
};

TEST(Paper, PageLengthAndFormFeedPlaceTheSheets)
{
    const std::string sixtyLines = [] {
        std::string s;
        for (int i = 0; i < 60; ++i) s += "A\n";
        return s;
    }();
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
             std::string feeds;
             for (int i = 0; i < 12; ++i) feeds += ESC + "J" + N(216);
             return feeds;
         }() + "A" + ESC + "@" + "\fX",
         3, 3, 375},
    };
    for (const SheetCase& c : cases) {
        const Printed printed = Print(c.bytes);
        ASSERT_EQ(printed.pages.size(), c.pages) << c.bytes;
        for (std::size_t i = 0; i < printed.pages.size(); ++i) {
            EXPECT_EQ(printed.pages[i].number, int(i + 1));
            EXPECT_EQ(printed.pages[i].width, 6120);
            EXPECT_EQ(printed.pages[i].height, 11880);
        }
        const std::vector<Glyph> x = Find(printed, U'X');
        if (c.baselineOfX == 0) {
            EXPECT_TRUE(x.empty());
            continue;
        }
        ASSERT_EQ(x.size(), 1u) << c.bytes;
        EXPECT_EQ(x[0].page, c.pageOfX) << c.bytes;
        EXPECT_EQ(x[0].baseline, c.baselineOfX) << c.bytes;
        // The sheets before X's own are blank unless something else is on them.
        for (const Page& page : printed.pages)
            EXPECT_EQ(page.blank, page.texts.empty() && page.rules.empty() && page.dots.empty()) << c.bytes;
    }
}

TEST(Paper, NothingPrintedGivesOneBlankSheetAndSaysSo)
{
    for (const std::string& bytes : {std::string(), std::string("   \r\n\f\f"), N(0) + N(7)}) {
        const Printed printed = Print(bytes);
        ASSERT_EQ(printed.pages.size(), 1u);
        EXPECT_TRUE(printed.pages[0].texts.empty());
        EXPECT_TRUE(printed.pages[0].blank);
        ASSERT_EQ(printed.warnings.size(), 1u);
        EXPECT_EQ(printed.warnings[0].offset, -1);
        EXPECT_EQ(printed.warnings[0].text, "nothing printed");
    }
}

TEST(Paper, ALineAcrossThePerforationShowsOnBothSheets)
{
    PaperSetup setup;
    setup.sheetHeight = 1080 * testScaleY;
    setup.offsetY = 1000 * testScaleY;
    const Printed text = Print(ESC + "-1X", setup);
    const std::vector<Glyph> x = Find(text, U'X');
    ASSERT_EQ(x.size(), 2u);
    EXPECT_EQ(x[0].page, 1);
    EXPECT_EQ(x[0].baseline, 1105);
    EXPECT_EQ(x[1].page, 2);
    EXPECT_EQ(x[1].baseline, 25);
    ASSERT_EQ(text.pages.size(), 2u);
    EXPECT_TRUE(text.pages[0].rules.empty());
    ASSERT_EQ(text.pages[1].rules.size(), 1u);
    EXPECT_EQ(text.pages[1].rules[0].y, 1120 - 1080);

    setup.offsetY = 1070 * testScaleY;
    const Printed dots = Print(ESC + "K" + N(1) + N(0) + N(0x80), setup);
    ASSERT_EQ(dots.pages.size(), 2u);
    ASSERT_EQ(DotBoxes(dots.pages[0]).size(), 1u);
    ASSERT_EQ(DotBoxes(dots.pages[1]).size(), 1u);
    EXPECT_EQ(DotBoxes(dots.pages[0])[0].y, 1070);
    EXPECT_EQ(DotBoxes(dots.pages[0])[0].height, 10);
    EXPECT_EQ(DotBoxes(dots.pages[1])[0].y, 0);
    EXPECT_EQ(DotBoxes(dots.pages[1])[0].height, 5);
}

TEST(Paper, TextPastTheSheetsEdgeIsLeftOut)
{
    const Printed printed = Print(ESC + "Q" + N(255) + std::string(100, 'A'));
    ASSERT_EQ(printed.pages.size(), 1u);
    ASSERT_EQ(printed.pages[0].texts.size(), 1u);
    EXPECT_EQ(printed.pages[0].texts[0].text.size(), 83u);  // the last starts at 180 + 82 * 72 < 6120
}

TEST(Paper, EachSheetIsHandedOnOnceFinished)
{
    std::vector<int> numbers;
    PrinterSinks sinks;
    sinks.page = [&](const Page& page) { numbers.push_back(page.number); };
    PrinterModel printer;
    StartPrinter(printer, PaperSetup{}, sinks);
    const std::string sheet = "X\n\n";
    for (int i = 1; i <= 50; ++i) {
        FeedPrinter(printer, reinterpret_cast<const std::uint8_t*>(sheet.data()), sheet.size());
        EXPECT_EQ(numbers.size(), std::size_t(i - 1));
        FeedPrinter(printer, reinterpret_cast<const std::uint8_t*>("\f"), 1);
        ASSERT_EQ(numbers.size(), std::size_t(i));
        EXPECT_EQ(numbers.back(), i);
    }
    EndPrinter(printer);
    EXPECT_EQ(numbers.size(), 50u);
}
}  // namespace
