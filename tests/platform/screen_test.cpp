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
    // Takes screen positions counted from 1, whatever the window is, while CursorColumn and
    // CursorRow count from the window's corner.
    Cell At(int x, int y) { return s.cells[y - 1][x - 1]; }
};

TEST_F(ScreenTest, WritingWrapsAtTheWindowEdgeAndScrollsInsideIt)
{
    WriteText("outside");  // row 1, above the window: must not move
    // The window is 5 columns by 2 rows, so five characters fill a line exactly and the cursor
    // wraps at once, not at the next character.
    SetTextWindow(10, 5, 14, 6);
    SetTextAttribute(0x1E);
    WriteText("abcde");
    EXPECT_EQ(1, CursorColumn());
    EXPECT_EQ(2, CursorRow());
    WriteText("fghij");  // fills the bottom line: scrolls at once
    SetTextAttribute(0x47);
    WriteText("k");
    EXPECT_EQ("outside", ScreenRowTrimmed(1));
    // Offset 9 in the row text is screen column 10, the window's left edge.
    EXPECT_EQ("fghij", ScreenRowText(5).substr(9, 5));
    EXPECT_EQ("k    ", ScreenRowText(6).substr(9, 5));
    EXPECT_EQ(0x47, At(10, 6).attr);
    EXPECT_EQ(0x1E, At(11, 6).attr);  // the new line came in the attribute of its time
    EXPECT_EQ(" ", ScreenRowText(6).substr(14, 1));  // right of the window untouched
}

TEST_F(ScreenTest, ControlCharacters)
{
    SetTextWindow(5, 3, 20, 10);
    // Backspace only moves the cursor, so the X replaces the c. Window column 1 is screen column
    // 5, offset 4 in the row text.
    WriteText("abc\bX");
    EXPECT_EQ("abX", ScreenRowText(3).substr(4, 3));
    WriteText("\rY");
    EXPECT_EQ("YbX", ScreenRowText(3).substr(4, 3));
    // The cursor is in column 2 after the Y, so only the first of the three backspaces can move
    // it, and the Z replaces the Y.
    WriteText("\b\b\bZ");  // BS stops at the window's left edge, erasing nothing
    EXPECT_EQ("ZbX", ScreenRowText(3).substr(4, 3));
    // The cursor stands in column 2 after the Z, so the Q lands in screen column 6, offset 5, one
    // row down.
    WriteText("\nQ");  // LF keeps the column
    EXPECT_EQ("Q", ScreenRowText(4).substr(5, 1));
    WriteText("\a");
    ASSERT_EQ(1u, TestLog().tones.size());
    // The bell sounds one tone but leaves the cursor behind the Q, in column 3.
    EXPECT_EQ(3, CursorColumn());
    NewLine();
    EXPECT_EQ(1, CursorColumn());
    EXPECT_EQ(3, CursorRow());
    WriteText("\x01\x1b");  // other bytes are glyphs
    EXPECT_EQ(0x01, At(5, 5).ch);
    EXPECT_EQ(0x1B, At(6, 5).ch);
}

TEST_F(ScreenTest, FieldWidths)
{
    // A width pads on the left and does not cut: 4.5 with two decimals takes four characters even
    // though the width is 3.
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
        // Also brings the cursor home, so each case starts at column 1 of row 1.
        ClearWindow();
        c.write();
        EXPECT_EQ(c.shown, ScreenRowTrimmed(1));
    }
}

TEST_F(ScreenTest, AttributeRules)
{
    // The foreground value is split: its low four bits are the colour, and a value above 15 turns
    // blinking on. So 142 is 14 plus blinking, and 16 is black plus blinking, giving 0x90 on
    // background 1. SetTextAttribute takes the value as it is, background included.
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
        EXPECT_EQ(c.after, TextAttribute());
    }
}

TEST_F(ScreenTest, Clearing)
{
    for (int i = 0; i < 25; ++i) WriteText("x");
    SetTextWindow(3, 1, 8, 2);
    SetTextAttribute(0x20);
    // Window column 2 is screen column 4, so ClearToLineEnd blanks columns 4 to 8 and stops at the
    // window's edge. The later ClearWindow takes column 3 as well.
    MoveCursor(2, 1);
    ClearToLineEnd();
    EXPECT_EQ("xxx     xxxxxxxxxxxxxxxxx", ScreenRowTrimmed(1));
    EXPECT_EQ(0x20, At(4, 1).attr);
    EXPECT_EQ(2, CursorColumn());
    SetTextAttribute(0x30);
    ClearWindow();
    EXPECT_EQ("xx      xxxxxxxxxxxxxxxxx", ScreenRowTrimmed(1));
    EXPECT_EQ(0x30, At(3, 2).attr);
    EXPECT_EQ(0x07, At(9, 1).attr);
    EXPECT_EQ(1, CursorColumn());
    EXPECT_EQ(1, CursorRow());
}

TEST_F(ScreenTest, CursorAndWindowOutsideAreIgnored)
{
    SetTextWindow(10, 5, 20, 8);
    MoveCursor(3, 2);
    struct Move {
        // The window has 11 columns and 4 rows, so column 12 and row 5 are the first ones outside.
        // A refused move leaves the cursor at 10 + 3 - 1 = 12 and 5 + 2 - 1 = 6.
        int column, row;
    } outside[] = {{0, 1}, {1, 0}, {12, 1}, {1, 5}, {-3, 2}};
    for (Move m : outside) MoveCursor(m.column, m.row);
    EXPECT_EQ(12, s.cursorX);
    EXPECT_EQ(6, s.cursorY);
    MoveCursor(11, 4);
    EXPECT_EQ(20, s.cursorX);
    EXPECT_EQ(8, s.cursorY);
    struct Window {
        // Each entry breaks one rule: an edge below 1, beyond column 80 or row 25, or a left or
        // top edge past its opposite.
        int x1, y1, x2, y2;
    } offScreen[] = {{0, 1, 10, 10}, {1, 1, 81, 10}, {1, 1, 10, 26}, {5, 1, 4, 10}, {1, 6, 10, 5}};
    for (Window w : offScreen) SetTextWindow(w.x1, w.y1, w.x2, w.y2);
    EXPECT_EQ(10, s.windowLeft);
    EXPECT_EQ(8, s.windowBottom);
    // An accepted window would have put the cursor in its top left corner, so column 20 shows that
    // the refused calls changed nothing.
    EXPECT_EQ(20, s.cursorX);
}

TEST_F(ScreenTest, SetColorTextModeDropsBlinkingAndClears)
{
    WriteText("text");
    // The mode takes its attribute from startupAttr without bit 7: 0x9F becomes 0x1F. The small
    // window set next must give way to the full 80 columns.
    s.startupAttr = 0x9F;
    SetTextWindow(2, 2, 3, 3);
    SetColorTextMode();
    EXPECT_EQ(0x1F, TextAttribute());
    EXPECT_EQ("", ScreenRowTrimmed(1));
    EXPECT_EQ(80, s.windowRight);
    EXPECT_EQ(1, s.cursorX);
}
}  // namespace
