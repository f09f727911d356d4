// The console model's writing rules, on the test front end.
#include <gtest/gtest.h>

#include "screen.h"
#include "testfrontend.h"

namespace {
struct ScreenTest : ::testing::Test {
    void SetUp() override
    {
        StartTestConsole("");
        SetColorTextMode();
    }
    Screen& s = TheScreen();
    Cell At(int x, int y) { return s.cells[y - 1][x - 1]; }
};

TEST_F(ScreenTest, WritingWrapsAtTheWindowEdgeAndScrollsInsideIt)
{
    WriteText("outside");  // row 1, above the window: must not move
    SetTextWindow(10, 5, 14, 6);
    SetTextAttribute(0x1E);
    WriteText("abcde");
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(CursorRow(), 2);
    WriteText("fghij");  // fills the bottom line: scrolls at once
    SetTextAttribute(0x47);
    WriteText("k");
    EXPECT_EQ(ScreenRowTrimmed(1), "outside");
    EXPECT_EQ(ScreenRowText(5).substr(9, 5), "fghij");
    EXPECT_EQ(ScreenRowText(6).substr(9, 5), "k    ");
    EXPECT_EQ(At(10, 6).attr, 0x47);
    EXPECT_EQ(At(11, 6).attr, 0x1E);  // the new line came in the attribute of its time
    EXPECT_EQ(ScreenRowText(6).substr(14, 1), " ");  // right of the window untouched
}

TEST_F(ScreenTest, ControlCharacters)
{
    SetTextWindow(5, 3, 20, 10);
    WriteText("abc\bX");
    EXPECT_EQ(ScreenRowText(3).substr(4, 3), "abX");
    WriteText("\rY");
    EXPECT_EQ(ScreenRowText(3).substr(4, 3), "YbX");
    WriteText("\b\b\bZ");  // BS stops at the window's left edge, erasing nothing
    EXPECT_EQ(ScreenRowText(3).substr(4, 3), "ZbX");
    WriteText("\nQ");  // LF keeps the column
    EXPECT_EQ(ScreenRowText(4).substr(5, 1), "Q");
    WriteText("\a");
    ASSERT_EQ(TestLog().tones.size(), 1u);
    EXPECT_EQ(CursorColumn(), 3);
    NewLine();
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(CursorRow(), 3);
    WriteText("\x01\x1b");  // other bytes are glyphs
    EXPECT_EQ(At(5, 5).ch, 0x01);
    EXPECT_EQ(At(6, 5).ch, 0x1B);
}

TEST_F(ScreenTest, FieldWidths)
{
    struct Case {
        void (*write)();
        const char* shown;
    } cases[] = {
        {[] { WriteText("ab", 5); }, "   ab"},
        {[] { WriteText("abcdef", 3); }, "abcdef"},
        {[] { WriteText("ab", 0); }, "ab"},
        {[] { WriteNumber(-42, 6); }, "   -42"},
        {[] { WriteNumber(123456, 2); }, "123456"},
        {[] { WriteFixed(4.5, 3, 2); }, "4.50"},
        {[] { WriteFixed(2.75, 7, 1); }, "    2.8"},
        {[] { WriteFixed(-1.0, 0, 0); }, "-1"},
    };
    for (const Case& c : cases) {
        ClearWindow();
        c.write();
        EXPECT_EQ(ScreenRowTrimmed(1), c.shown);
    }
}

TEST_F(ScreenTest, AttributeRules)
{
    struct Case {
        std::uint8_t before;
        void (*set)();
        std::uint8_t after;
    } cases[] = {
        {0x17, [] { SetForeground(14); }, 0x1E},
        {0x97, [] { SetForeground(4); }, 0x14},   // blinking off
        {0x17, [] { SetForeground(142); }, 0x9E}, // 142: blinking yellow
        {0x17, [] { SetForeground(16); }, 0x90},
        {0x9E, [] { SetBackground(12); }, 0xCE},  // mod 8; blinking and foreground kept
        {0x17, [] { SetTextAttribute(142); }, 0x8E},
    };
    for (const Case& c : cases) {
        SetTextAttribute(c.before);
        c.set();
        EXPECT_EQ(TextAttribute(), c.after);
    }
}

TEST_F(ScreenTest, Clearing)
{
    for (int i = 0; i < 25; ++i) WriteText("x");
    SetTextWindow(3, 1, 8, 2);
    SetTextAttribute(0x20);
    MoveCursor(2, 1);
    ClearToLineEnd();
    EXPECT_EQ(ScreenRowTrimmed(1), "xxx     xxxxxxxxxxxxxxxxx");
    EXPECT_EQ(At(4, 1).attr, 0x20);
    EXPECT_EQ(CursorColumn(), 2);
    SetTextAttribute(0x30);
    ClearWindow();
    EXPECT_EQ(ScreenRowTrimmed(1), "xx      xxxxxxxxxxxxxxxxx");
    EXPECT_EQ(At(3, 2).attr, 0x30);
    EXPECT_EQ(At(9, 1).attr, 0x07);
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(CursorRow(), 1);
}

TEST_F(ScreenTest, CursorAndWindowOutsideAreIgnored)
{
    SetTextWindow(10, 5, 20, 8);
    MoveCursor(3, 2);
    struct Move {
        int column, row;
    } outside[] = {{0, 1}, {1, 0}, {12, 1}, {1, 5}, {-3, 2}};
    for (Move m : outside) MoveCursor(m.column, m.row);
    EXPECT_EQ(s.cursorX, 12);
    EXPECT_EQ(s.cursorY, 6);
    MoveCursor(11, 4);
    EXPECT_EQ(s.cursorX, 20);
    EXPECT_EQ(s.cursorY, 8);
    struct Window {
        int x1, y1, x2, y2;
    } offScreen[] = {{0, 1, 10, 10}, {1, 1, 81, 10}, {1, 1, 10, 26}, {5, 1, 4, 10}, {1, 6, 10, 5}};
    for (Window w : offScreen) SetTextWindow(w.x1, w.y1, w.x2, w.y2);
    EXPECT_EQ(s.windowLeft, 10);
    EXPECT_EQ(s.windowBottom, 8);
    EXPECT_EQ(s.cursorX, 20);
}

TEST_F(ScreenTest, SetColorTextModeDropsBlinkingAndClears)
{
    WriteText("text");
    s.startupAttr = 0x9F;
    SetTextWindow(2, 2, 3, 3);
    SetColorTextMode();
    EXPECT_EQ(TextAttribute(), 0x1F);
    EXPECT_EQ(ScreenRowTrimmed(1), "");
    EXPECT_EQ(s.windowRight, 80);
    EXPECT_EQ(s.cursorX, 1);
}
}  // namespace
