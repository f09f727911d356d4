/*
 * Checks the console helpers one by one: blank strings, upper case, cursor shapes, beeps, coloured
 * text and windows. The fixture gives each test a fresh console and a started toolkit, so the
 * saved cursor shape, the tone log and the window begin anew.
 */
#include <gtest/gtest.h>

#include <string>

#include "console.h"
#include "screen.h"
#include "testfrontend.h"

namespace {

struct ToolkitTest : ::testing::Test {
    void SetUp() override
    {
        StartTestConsole("");
        StartToolkit();
    }
};

std::pair<int, int> CursorLines()
{
    std::uint8_t start, end;
    GetCursorLines(start, end);
    return {start, end};
}

TEST_F(ToolkitTest, BlanksAreLimitedToTheBlankString)
{
    // Negative counts give an empty string and large ones stop at 128, the capacity of the string.
    const struct {
        int n;
        std::size_t expected;
    } cases[] = {{0, 0}, {-3, 0}, {1, 1}, {5, 5}, {128, 128}, {200, 128}};
    for (const auto& c : cases) {
        ShortString<128> s = Blanks(c.n);
        EXPECT_EQ(std::string(c.expected, ' '), Text(s)) << c.n;
    }
}

TEST_F(ToolkitTest, UpperCaseTurnsOnlyAsciiLetters)
{
    // The characters just outside the letter ranges and the bytes above 127 must come through
    // unchanged. Input beyond 128 characters is cut.
    EXPECT_EQ("EGA C132 AZ{`@\x84\xe1", Text(UpperCase("ega c132 az{`@\x84\xe1")));
    EXPECT_EQ(std::string(128, 'Q'), Text(UpperCase(std::string(200, 'q'))));
}

TEST_F(ToolkitTest, HideAndRestoreCursor)
{
    SetCursorLines(6, 7);
    HideCursor();
    EXPECT_EQ(std::make_pair(32, 0), CursorLines());
    RestoreCursor();
    EXPECT_EQ(std::make_pair(6, 7), CursorLines());

    // The second hide saves the hidden shape.
    HideCursor();
    HideCursor();
    RestoreCursor();
    EXPECT_EQ(std::make_pair(32, 0), CursorLines());

    SetCursorLines(1, 8);
    // An argument of 2 changes nothing.
    HideOrRestoreCursor(2);
    EXPECT_EQ(std::make_pair(1, 8), CursorLines());
}

// The start-up shape hidden and set back stays the terminal's own cursor;
// the same lines set by the field editor's Ins are a shape asked for.
TEST_F(ToolkitTest, TheStartupShapeSetBackIsNoShapeAskedFor)
{
    const Screen& s = TheScreen();
    EXPECT_FALSE(s.shapeAsked);
    // The second pass shows that a restore does not itself turn the start-up shape into one asked
    // for.
    for (int pass = 0; pass < 2; ++pass) {
        HideCursor();
        RestoreCursor();
        EXPECT_EQ(std::make_pair(6, 7), CursorLines());
        EXPECT_FALSE(s.shapeAsked) << pass;
    }
    SetCursorShape(7);  // Ins, insert mode on: lines 6-7
    EXPECT_TRUE(s.shapeAsked);
    HideCursor();
    RestoreCursor();
    EXPECT_TRUE(s.shapeAsked);
    SetColorTextMode();
    EXPECT_FALSE(s.shapeAsked);
    SetCursorLines(1, 8);
    EXPECT_TRUE(s.shapeAsked);
}

TEST_F(ToolkitTest, RestoreBeforeAnyHideGivesLinesZero)
{
    // Nothing has been saved yet, so both lines come back as 0.
    RestoreCursor();
    EXPECT_EQ(std::make_pair(0, 0), CursorLines());
}

TEST_F(ToolkitTest, CursorShapes)
{
    const struct {
        int n, start, end;
    } cases[] = {{8, 1, 8}, {7, 6, 7}, {6, 6, 6}};
    for (const auto& c : cases) {
        SetCursorShape(static_cast<std::uint8_t>(c.n));
        EXPECT_EQ(std::make_pair(c.start, c.end), CursorLines()) << c.n;
    }
}

TEST_F(ToolkitTest, Beeps)
{
    ErrorBeep();
    EXPECT_EQ((std::vector<ToneRecord>{{800, 25}, {600, 25}}), TestLog().tones);
    // Emptied so that the next comparison sees the input beep alone.
    TestLog().tones.clear();
    InputBeep();
    EXPECT_EQ((std::vector<ToneRecord>{{1500, 10}}), TestLog().tones);
}

TEST_F(ToolkitTest, WriteColoredKeepsBackgroundAndColour)
{
    SetTextAttribute(0x10);
    // The colour 142 is 0x8E; combined with the background 0x10 it gives 0x9E, and that attribute
    // stays set afterwards.
    WriteColored("ORV.EXE", 142);
    EXPECT_EQ(0x9E, TheScreen().cells[0][0].attr);
    EXPECT_EQ(0x9E, TextAttribute());
    EXPECT_EQ("ORV.EXE", ScreenRowTrimmed(1));

    SetTextAttribute(0);
    MoveCursor(1, 2);
    // Of the 200 characters 128 are written: 80 fill row 2 and 48 go on to row 3.
    WriteColored(std::string(200, 'w'), 12);
    EXPECT_EQ(12, TheScreen().cells[1][0].attr);
    EXPECT_EQ(std::string(80, 'w'), ScreenRowTrimmed(2));
    EXPECT_EQ(std::string(48, 'w'), ScreenRowTrimmed(3));
    EXPECT_EQ("", ScreenRowTrimmed(4));
}

TEST_F(ToolkitTest, SetWindowIsRelativeToItsCorner)
{
    SetWindow(23, 9, 80, 25);
    EXPECT_EQ(23, TheScreen().cursorX);
    EXPECT_EQ(9, TheScreen().cursorY);
    // Column 2, row 3 of this window is screen column 24, row 11. After two characters the cursor
    // is on screen column 26, which is window column 4.
    MoveCursor(2, 3);
    WriteText("ab");
    EXPECT_EQ(std::string(23, ' ') + "ab", ScreenRowTrimmed(11));
    EXPECT_EQ(4, CursorColumn());

    // One edge outside the screen rejects the whole call, so the old window and the cursor both
    // stay.
    SetWindow(10, 6, 81, 25);  // off the screen: ignored
    EXPECT_EQ(23, TheScreen().windowLeft);
    EXPECT_EQ(3, CursorRow());
}

}  // namespace
