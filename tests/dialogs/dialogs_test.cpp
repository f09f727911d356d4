/*
 * Runs the settings dialogs from the menu with scripted keys and compares the configuration, the
 * window's text and the final cursor position. Each dialog draws a heading, puts its question in a
 * field and stores the answer; some ask again until the answer is acceptable. Returned means that
 * the dialog finished, while OutOfKeys means that it was still asking when the script ended. Exact
 * cursor rows matter because some dialogs end with a new line and others do not.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "dialogs.h"
#include "mainflow.h"
#include "menustate.h"

namespace {
using TestKeys::Del;
using TestKeys::Esc;

// Window row r of the menu window is screen row r + 6; its column 1 is screen column 23.
constexpr int Left = 23;

using VideoModeTest = SettingsTest;

TEST_F(VideoModeTest, FindsTheNameInUpperCaseAndKeepsTheTyping)
{
    // The stored mode is the name's place in the list on the screen, counted from 0, so EGA is 2
    // and C132 is 4. "C13" matches nothing, which moves the accepted attempt from row 9 to row 10.
    struct Case {
        std::string keys;
        std::uint8_t videoMode;
        int lastRow;          // screen row of the accepted attempt
        std::string typed;    // what the field and answer keep
    } const cases[] = {
        {"ega\r", 2, 9, "ega"},
        {"C13\rC132\r", 4, 10, "C132"},
        {"mono\r", 0, 9, "mono"},
        {Esc, 3, 9, "VGA"},  // the untouched default
    };
    for (const Case& c : cases) {
        // The reset has to reach the configuration too: the Esc case expects mode 3 although the
        // case before it stores 0.
        state = InstallerState{};
        EXPECT_EQ(Returned, RunFromMenu(c.keys, VideoModeDialog)) << c.keys;
        EXPECT_EQ(c.videoMode, config.videoMode) << c.keys;
        EXPECT_EQ(c.typed, Text(state.answer)) << c.keys;
        EXPECT_EQ("VideoMode Default: (MONO CGA EGA VGA C132)", RowFrom(Left, 7));
        EXPECT_EQ("Modename: " + c.typed, RowFrom(Left, c.lastRow)) << c.keys;
        EXPECT_EQ("", RowFrom(Left, c.lastRow + 1)) << c.keys;
        EXPECT_EQ(c.lastRow + 1, TheScreen().cursorY) << c.keys;
    }
}

TEST_F(VideoModeTest, AnUnknownNameIsAskedForAgainOnTheNextRow)
{
    // The refused name is offered again as the new field's text, so it stands on both rows. The
    // cursor waits after the ten characters of the prompt, and unlike a refused number there is no
    // beep.
    EXPECT_EQ(OutOfKeys, RunFromMenu("xyz\r", VideoModeDialog));
    EXPECT_EQ(3, config.videoMode);
    EXPECT_EQ("Modename: xyz", RowFrom(Left, 9));
    EXPECT_EQ("Modename: xyz", RowFrom(Left, 10));
    EXPECT_EQ(Left + 10, TheScreen().cursorX);
    EXPECT_EQ(10, TheScreen().cursorY);
    EXPECT_TRUE(TestLog().tones.empty());
}

TEST_F(VideoModeTest, AModeBeyondTheTableOffersAnEmptyField)
{
    // Mode 9 has no name to offer. Enter on the empty field is refused like any unknown name and
    // leads to a second row, where cga is accepted.
    config.videoMode = 9;
    EXPECT_EQ(Returned, RunFromMenu("\rcga\r", VideoModeDialog));
    EXPECT_EQ(1, config.videoMode);
    EXPECT_EQ("Modename:", RowFrom(Left, 9));
    EXPECT_EQ("Modename: cga", RowFrom(Left, 10));
}

TEST_F(VideoModeTest, LookupIsExactOnTheFirstFourCharacters)
{
    // The lookup compares capitals only; it is the dialog that accepts small letters. "C1320"
    // matches because its fifth character is ignored, but "VGA " fails on the blank in fourth
    // place. A failed lookup leaves the stored mode as it was.
    struct Case {
        std::string name;
        bool found;
        std::uint8_t videoMode;
    } const cases[] = {
        {"MONO", true, 0}, {"C132", true, 4}, {"C1320", true, 4}, {"EGA", true, 2},
        {"ega", false, 3}, {"C13", false, 3}, {"VGA ", false, 3}, {"", false, 3},
    };
    for (const Case& c : cases) {
        config.videoMode = 3;
        EXPECT_EQ(c.found, LookupModeName(config, c.name)) << c.name;
        EXPECT_EQ(c.videoMode, config.videoMode) << c.name;
    }
}

using DirectoryMaskTest = SettingsTest;

TEST_F(DirectoryMaskTest, WhateverTheFieldHoldsIsTheMask)
{
    // There is no cancel: Esc stores the edited text just as Enter does, and an emptied field
    // stores an empty mask. The field has 12 columns, and the last one takes L, M and N in turn,
    // so the 14 letters end as "ABCDEFGHIJKN".
    struct Case {
        std::string keys;
        std::string mask;
        std::string shown;
    } const cases[] = {
        {"*.TXT\r", "*.TXT", "Current mask: *.TXT"},
        {"*.TXT" + Esc, "*.TXT", "Current mask: *.TXT"},
        {Del + Del + Del + "\r", "", "Current mask:"},
        {"ABCDEFGHIJKLMN\r", "ABCDEFGHIJKN", "Current mask: ABCDEFGHIJKN"},
    };
    for (const Case& c : cases) {
        state = InstallerState{};
        EXPECT_EQ(Returned, RunFromMenu(c.keys, DirectoryMaskDialog)) << c.keys;
        EXPECT_EQ(c.mask, Text(config.directoryMask)) << c.keys;
        EXPECT_EQ("Set Directory Mask", RowFrom(Left, 7));
        EXPECT_EQ(c.shown, RowFrom(Left, 9)) << c.keys;
        EXPECT_EQ(9, TheScreen().cursorY) << "no line end follows";
    }
}

using MouseTest = SettingsTest;

TEST_F(MouseTest, NoLeavesTheSensitivitiesAlone)
{
    EXPECT_EQ(Returned, RunFromMenu("N", MouseDialog));
    // The answer field is one column wide and ends on the letter itself, without Enter.
    EXPECT_EQ(1, TestLog().keysRead);
    EXPECT_EQ(0, config.mouseCheck);
    EXPECT_EQ(15, config.mouseXSensitivity);
    EXPECT_EQ(20, config.mouseYSensitivity);
    EXPECT_EQ("Set Mouse Checking", RowFrom(Left, 7));
    EXPECT_EQ("Check for mouse driver? N", RowFrom(Left, 9));
    EXPECT_EQ("", RowFrom(Left, 11));
    // The question's line end is the last thing written.
    EXPECT_EQ(Left, TheScreen().cursorX);
    EXPECT_EQ(10, TheScreen().cursorY);
}

TEST_F(MouseTest, YesAsksBothSensitivitiesInWhite)
{
    // Y ends the question at once, so the next keys already go to the first number field. Each
    // number needs its own Enter.
    EXPECT_EQ(Returned, RunFromMenu("Y-5\r30\r", MouseDialog));
    EXPECT_EQ(1, config.mouseCheck);
    EXPECT_EQ(-5, config.mouseXSensitivity);
    EXPECT_EQ(30, config.mouseYSensitivity);
    EXPECT_EQ("Check for mouse driver? Y", RowFrom(Left, 9));
    EXPECT_EQ("", RowFrom(Left, 10));
    EXPECT_EQ("X(col) sensitivity? -5", RowFrom(Left, 11));
    EXPECT_EQ("", RowFrom(Left, 12));
    EXPECT_EQ("Y(Row) sensitivity? 30", RowFrom(Left, 13));
    // The prompt takes 20 columns and the field two, so 22 cells are checked.
    for (int row : {11, 13})
        for (int column = Left; column < Left + 22; ++column) EXPECT_EQ(15, CellAt(column, row).attr) << row;
    // No line end after the second field: the cursor stays on its last column.
    EXPECT_EQ(Left + 21, TheScreen().cursorX);
    EXPECT_EQ(13, TheScreen().cursorY);
}

// The rule shared by every yes/no field: "Y" or "N" from the flag, only Y
// or y means yes, an emptied field keeps what it showed.
TEST_F(SettingsTest, YesNoFieldsFollowTheirFlag)
{
    // Lets one table drive three dialogs, each with its own flag in the record.
    struct Case {
        void (*dialog)(InstallerState&);
        std::uint8_t ConfigRecord::*flag;
        std::uint8_t before;
        std::string keys;
        std::uint8_t after;
    } const cases[] = {
        {SnowDialog, &ConfigRecord::snowCheck, 0, "y", 1},
        {SnowDialog, &ConfigRecord::snowCheck, 1, "x", 0},
        {SnowDialog, &ConfigRecord::snowCheck, 1, Esc, 1},
        {SnowDialog, &ConfigRecord::snowCheck, 0, Esc, 0},
        {SnowDialog, &ConfigRecord::snowCheck, 1, Del, 1},
        {SnowDialog, &ConfigRecord::snowCheck, 0, Del, 0},
        {AutoDetectDialog, &ConfigRecord::autoDetectRows, 1, "n", 0},
        {AutoDetectDialog, &ConfigRecord::autoDetectRows, 0, "Y", 1},
        {AutoDetectDialog, &ConfigRecord::autoDetectRows, 1, Esc, 1},
        {AutoDetectDialog, &ConfigRecord::autoDetectRows, 0, Esc, 0},
        {AutoDetectDialog, &ConfigRecord::autoDetectRows, 1, Del, 1},
        {MouseDialog, &ConfigRecord::mouseCheck, 1, "x", 0},
        {MouseDialog, &ConfigRecord::mouseCheck, 0, "y\r\r", 1},
        {MouseDialog, &ConfigRecord::mouseCheck, 1, Esc, 1},
        {MouseDialog, &ConfigRecord::mouseCheck, 0, Esc, 0},
        {MouseDialog, &ConfigRecord::mouseCheck, 0, Del, 0},
    };
    // For the mouse, yes leads on to two number fields, hence the two extra Enters after y. Esc
    // with the flag already set keeps the flag and returns without asking for the numbers, as no
    // further key is supplied.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        state = InstallerState{};
        config.*c.flag = c.before;
        EXPECT_EQ(Returned, RunFromMenu(c.keys, c.dialog)) << "case " << i;
        EXPECT_EQ(c.after, config.*c.flag) << "case " << i;
        // Bare Enters in the number fields must keep the old value, and the other dialogs must not
        // touch it.
        EXPECT_EQ(15, config.mouseXSensitivity) << "case " << i;
    }
}

TEST_F(SettingsTest, SnowQuestionEndsWithoutALineEnd)
{
    // The letter stays on the screen as typed, in lower case, though it counts as yes.
    EXPECT_EQ(Returned, RunFromMenu("y", SnowDialog));
    EXPECT_EQ("Snow Checking", RowFrom(Left, 7));
    EXPECT_EQ("Snowy Screen Problem? y", RowFrom(Left, 9));
    EXPECT_EQ(9, TheScreen().cursorY);
}

TEST_F(SettingsTest, AutoDetectQuestionAndFieldAreLightcyan)
{
    EXPECT_EQ(Returned, RunFromMenu(Esc, AutoDetectDialog));
    EXPECT_EQ("Auto-Detection of Screen Rows", RowFrom(Left, 7));
    EXPECT_EQ("(Video card must be 100% IBM compatible to work)", RowFrom(Left, 9));
    // Includes the Y shown in the field, so the colour check below covers the question and its
    // answer together.
    const std::string question = "Use Auto Detection? Y";
    EXPECT_EQ(question, RowFrom(Left, 11));
    for (int column = Left; column < Left + static_cast<int>(question.size()); ++column)
        EXPECT_EQ(11, CellAt(column, 11).attr) << column;
    EXPECT_EQ(15, CellAt(Left, 7).attr);
    EXPECT_EQ(15, CellAt(Left, 9).attr);
    EXPECT_EQ(11, TheScreen().cursorY);
}

using KeyboardRateTest = SettingsTest;

TEST_F(KeyboardRateTest, RefusedValuesAreAskedForAgainOnTheSameRow)
{
    // 32, -1 and 45 are outside 0 to 31 and are refused before 31 is taken; then 4 is refused as a
    // delay and 3 is taken. Refusals make no sound.
    EXPECT_EQ(Returned, RunFromMenu("32\r-1\r45\r31\r4\r3\r", KeyboardRateDialog));
    EXPECT_EQ(31, config.keyRepeatRate);
    EXPECT_EQ(3, config.keyRepeatDelay);
    EXPECT_TRUE(TestLog().tones.empty());

    // Each prompt starts on the last column of the field before it and
    // wraps at the window's right edge.
    const std::string rows[] = {
        "Keyboard Typematic Rate/Delay",
        "",
        "RATE:   0=30cps  31=2cps",
        "",
        "Key Repeat Rate(0-31)? 3Key Repeat Rate(0-31)? -Key Repeat",
        " Rate(0-31)? 4Key Repeat Rate(0-31)? 31",
        "",
        "DELAY:  0=250ms  1=500ms  2=750ms  3=1000ms",
        "",
        "Key Repeat Delay(0-3)? 4Key Repeat Delay(0-3)? 3",
    };
    // The prompt is 23 columns long and the field two, and the cursor stays on the field's last
    // column. After "32" the next prompt therefore overwrites the 2, and only the 3 remains
    // visible. The window is 58 columns wide, so the third prompt breaks after "Key Repeat".
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) EXPECT_EQ(rows[i], RowFrom(Left, 7 + i)) << i;
    // No line end after the accepted delay.
    EXPECT_EQ(Left + 48, TheScreen().cursorX);
    // The digit 3 is in window column 48 and the cursor one column after it, which is screen
    // column 71.
    EXPECT_EQ(16, TheScreen().cursorY);

    EXPECT_EQ(15, CellAt(Left, 7).attr);
    // Blank cells are skipped, since only written text has to be Yellow.
    for (int row = 9; row <= 16; ++row)
        for (int column = Left; column <= 80; ++column)
            if (CellAt(column, row).ch != ' ') {
                EXPECT_EQ(14, CellAt(column, row).attr) << column << "," << row;
            }
}

TEST_F(KeyboardRateTest, AnOutOfRangeRateIsNeverStored)
{
    // Esc ends the field but does not leave the dialog: 32 is still checked and refused, and the
    // question comes again. The rate keeps its default of 2, so a value is stored only once it has
    // been accepted.
    EXPECT_EQ(OutOfKeys, RunFromMenu("32" + Esc, KeyboardRateDialog));
    EXPECT_EQ(2, config.keyRepeatRate);
}
}  // namespace
