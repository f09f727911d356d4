/*
 * Plays scripted keys into the colour screen and checks what it leaves on the character screen and
 * in the configuration record. A run ends as OutOfKeys when the script is used up while the screen
 * still waits for a key, which keeps the drawn picture for inspection; a script that closes with
 * Esc comes back as Returned, and by then the picture has been cleared. The tests therefore look
 * at drawing without Esc and at stored values mostly with it. Expected rows are written as window
 * rows and turned into screen rows by one helper. The range stepping behind Enter is also tested
 * on its own at the end.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "colors.h"
#include "menustate.h"

namespace {
using TestKeys::Down;
using TestKeys::Esc;
using TestKeys::Up;

// The colour screen's window: screen columns 10..80, rows 6..25.
constexpr int Left = 10;
// Window row 1 is screen row 6, so the ten settings on window rows 10 to 19 are found on screen
// rows 15 to 24.
int ScreenRow(int windowRow) { return windowRow + 5; }

// Packs a text attribute: foreground in the low four bits, background above them, so Attr(8, 7) is
// 8 + 112 = 120. The background must stay within 0 to 7 here, as a larger one would reach the top
// bit.
std::uint8_t Attr(int foreground, int background) { return static_cast<std::uint8_t>(foreground + 16 * background); }

using ColorScreenTest = SettingsTest;

// The fields that ExpectColors compares. A colour field missing from this list could change
// without failing those tests.
constexpr std::uint8_t ConfigRecord::*ColorFields[] = {
    &ConfigRecord::menuBackground, &ConfigRecord::editorBackground, &ConfigRecord::normalTextColor,
    &ConfigRecord::blockTextColor, &ConfigRecord::menuBorder,       &ConfigRecord::editorBorder,
    &ConfigRecord::menuColor,      &ConfigRecord::timeBoxColor,     &ConfigRecord::menuFiles,
    &ConfigRecord::menuDirectories,
};

// Compares the colour fields alone, so a change elsewhere in the record goes unseen. A failure
// prints the two values but not which field they came from.
void ExpectColors(const ConfigRecord& expected, const ConfigRecord& actual)
{
    for (auto field : ColorFields) EXPECT_EQ(expected.*field, actual.*field);
}

// Every cell of a preview line, across the window, in one attribute.
void ExpectPreviewLine(int windowRow, const std::string& text, std::uint8_t attr)
{
    // The text check lets the test go on, while the cell check returns from this helper at the
    // first wrong cell. A line in the wrong colour then gives one message instead of 71.
    const int row = ScreenRow(windowRow);
    EXPECT_EQ(text, RowFrom(Left, row)) << windowRow;
    for (int column = Left; column <= 80; ++column)
        ASSERT_EQ(attr, CellAt(column, row).attr) << "row " << windowRow << " column " << column;
}

TEST_F(ColorScreenTest, DrawsThePreviewAndTheSettings)
{
    // With no keys the screen draws once and the run ends at its first read, so everything below
    // is the first picture.
    EXPECT_EQ(OutOfKeys, RunFromMenu("", EditColors));

    ExpectPreviewLine(1, "  Main Screen Menu Items    Green on Black", Attr(2, 0));
    ExpectPreviewLine(2, "       \xDA Menu Border   \xBF    Black on Black", Attr(7, 0));
    ExpectPreviewLine(3, "              Menu Files    Lightcyan on Black", Attr(11, 0));
    ExpectPreviewLine(4, "        Menu Directories    LightRed on Black", Attr(12, 0));
    ExpectPreviewLine(5, "          Time Box Color    Brown on Black", Attr(6, 0));
    ExpectPreviewLine(6, "      Editor Normal Text    Black on LightGray", Attr(0, 7));
    ExpectPreviewLine(7, "       Editor Block Text    Brown on LightGray", Attr(6, 7));
    ExpectPreviewLine(8, "       \xDA Editor Border \xBF    DarkGray on LightGray", Attr(8, 7));
    EXPECT_EQ("", RowFrom(Left, ScreenRow(9)));

    // The name's attribute is given apart from the preview's because the list draws on Black.
    // DarkGray is 8 on 7 in the preview's editor border line, but in the list it appears in
    // LightGray, as Black does, to stay readable.
    struct Setting {
        std::string label;
        std::string name;
        std::uint8_t nameAttr;
    } const settings[] = {
        {"Menu Color", "Green", Attr(2, 0)},
        {"Menu Background", "Black", Attr(7, 0)},
        {"Menu Border", "Black", Attr(7, 0)},
        {"Menu Files", "Lightcyan", Attr(11, 0)},
        {"Menu Directories", "LightRed", Attr(12, 0)},
        {"Time Box Color", "Brown", Attr(6, 0)},
        {"Normal Text Color", "Black", Attr(7, 0)},
        {"Block Text Color", "Brown", Attr(6, 0)},
        {"Editor Background", "LightGray", Attr(7, 0)},
        {"Editor Border", "DarkGray", Attr(7, 0)},
    };
    for (int i = 0; i < 10; ++i) {
        const Setting& s = settings[i];
        const int row = ScreenRow(10 + i);
        // Pads the label to 20 columns, so the name begins at screen column 30. A label longer
        // than 20 would make the unsigned subtraction wrap.
        EXPECT_EQ(s.label + std::string(20 - s.label.size(), ' ') + s.name, RowFrom(Left, row));
        for (int column = Left; column < Left + 20; ++column) EXPECT_EQ(15, CellAt(column, row).attr) << s.label;
        // Stops at the end of the name, because the cells after it are not written and belong to
        // the next test.
        for (int column = Left + 20; column < Left + 20 + static_cast<int>(s.name.size()); ++column)
            EXPECT_EQ(s.nameAttr, CellAt(column, row).attr) << s.label;
    }
    EXPECT_EQ("", RowFrom(Left, ScreenRow(20)));

    const Screen& screen = TheScreen();
    EXPECT_EQ(Left + 20, screen.cursorX);
    EXPECT_EQ(ScreenRow(10), screen.cursorY);
    EXPECT_EQ(1, screen.cursorStart);
    EXPECT_EQ(8, screen.cursorEnd);
}

// Row 9, the cells after each colour name and row 20 are never written: they
// keep the attribute of the last clear, the one on entry until Enter clears
// in White.
TEST_F(ColorScreenTest, OnlyTheClearsTouchRowNineAndTheRowEnds)
{
    // Yellow on Blue, 14 + 16 * 1. It must differ from White on Black, 15, or a cell left alone
    // could not be told from one cleared after Enter.
    constexpr std::uint8_t EntryAttr = 0x1E;
    const struct {
        std::string keys;
        std::uint8_t attr;
    } cases[] = {{"", EntryAttr}, {"x" + Down, EntryAttr}, {"\r", 15}};
    for (const auto& c : cases) {
        config = ConfigRecord{};
        // The attribute is set inside the run, directly before the call, so that the clear on
        // entry is made with it.
        EXPECT_EQ(OutOfKeys, RunFromMenu(c.keys, [&] {
            SetTextAttribute(EntryAttr);
            EditColors(config);
        }));
        for (int column = Left; column <= 80; ++column) {
            ASSERT_EQ(c.attr, CellAt(column, ScreenRow(9)).attr) << c.keys << " row 9 column " << column;
            ASSERT_EQ(c.attr, CellAt(column, ScreenRow(20)).attr) << c.keys << " row 20 column " << column;
        }
        for (int row = 10; row <= 19; ++row) {
            // The end of the name is measured from the row as shown, so it follows the name when
            // Enter changes it. For "Green" the row holds 25 characters and the check starts at
            // column 35.
            const int end = Left + static_cast<int>(RowFrom(Left, ScreenRow(row)).size());
            for (int column = end; column <= 80; ++column)
                ASSERT_EQ(c.attr, CellAt(column, ScreenRow(row)).attr) << c.keys << " row " << row;
        }
    }
}

TEST_F(ColorScreenTest, PreviewColoursFollowTheStoredValues)
{
    // Sets one foreground and one background by member pointer and names the preview line they
    // meet on. A background of 9 loses its top bit and shows as 1, and 15 shows as 7, while the
    // text still says LightBlue or White. DarkGray on Blue keeps its own colours: the fallback to
    // LightGray needs both sides to be Black or DarkGray.
    struct Case {
        std::uint8_t ConfigRecord::*foreground;
        std::uint8_t foregroundValue;
        std::uint8_t ConfigRecord::*background;
        std::uint8_t backgroundValue;
        int windowRow;
        std::string names;
        std::uint8_t attr;
    } const cases[] = {
        // Black or DarkGray on Black or DarkGray shows in LightGray on Black.
        {&ConfigRecord::menuBorder, 0, &ConfigRecord::menuBackground, 8, 2, "Black on DarkGray", Attr(7, 0)},
        {&ConfigRecord::menuBorder, 8, &ConfigRecord::menuBackground, 0, 2, "DarkGray on Black", Attr(7, 0)},
        {&ConfigRecord::menuBorder, 8, &ConfigRecord::menuBackground, 1, 2, "DarkGray on Blue", Attr(8, 1)},
        // The background takes three bits; the text names the stored colour.
        {&ConfigRecord::normalTextColor, 0, &ConfigRecord::editorBackground, 9, 6, "Black on LightBlue", Attr(0, 1)},
        {&ConfigRecord::blockTextColor, 6, &ConfigRecord::editorBackground, 9, 7, "Brown on LightBlue", Attr(6, 1)},
        {&ConfigRecord::editorBorder, 8, &ConfigRecord::editorBackground, 9, 8, "DarkGray on LightBlue", Attr(8, 1)},
        {&ConfigRecord::menuColor, 5, &ConfigRecord::menuBackground, 15, 1, "Magenta on White", Attr(5, 7)},
    };
    for (const Case& c : cases) {
        config = ConfigRecord{};
        config.*c.foreground = c.foregroundValue;
        config.*c.background = c.backgroundValue;
        EXPECT_EQ(OutOfKeys, RunFromMenu("", EditColors));
        const std::string line = RowFrom(Left, ScreenRow(c.windowRow));
        // The label fills the first 28 columns and is taken from the screen itself, so this test
        // proves the colour names and the attribute only. The label's wording is checked by the
        // first test.
        ExpectPreviewLine(c.windowRow, line.substr(0, 28) + c.names, c.attr);
    }
}

TEST_F(ColorScreenTest, AColourBeyondTheTableIsNamedByItsNumber)
{
    // The field is a byte and can hold 200, which has no colour name. Both the preview and the
    // list then print the number in decimal.
    config.menuFiles = 200;
    EXPECT_EQ(OutOfKeys, RunFromMenu("", EditColors));
    EXPECT_EQ("              Menu Files    200 on Black", RowFrom(Left, ScreenRow(3)));
    EXPECT_EQ("Menu Files          200", RowFrom(Left, ScreenRow(13)));
}

TEST_F(ColorScreenTest, UpAndDownWrapBetweenTheFirstAndLastSetting)
{
    EXPECT_EQ(OutOfKeys, RunFromMenu(Up, EditColors));
    EXPECT_EQ(ScreenRow(19), TheScreen().cursorY);
    EXPECT_EQ(Left + 20, TheScreen().cursorX);

    // Up goes to row 19, two Downs to 10 and 11, and two Ups back through 10 to 19. The wrap is
    // thus crossed three times, in both directions.
    EXPECT_EQ(OutOfKeys, RunFromMenu(Up + Down + Down + Up + Up, EditColors));
    EXPECT_EQ(ScreenRow(19), TheScreen().cursorY);
    EXPECT_EQ(OutOfKeys, RunFromMenu(Up + Down + Down + Down, EditColors));
    EXPECT_EQ(ScreenRow(12), TheScreen().cursorY);
}

TEST_F(ColorScreenTest, EnterStepsTheSelectedSettingThroughItsRange)
{
    // The menu colour runs from 1 to 5, the other settings tried here from 0 to 15. A stored value
    // outside the range goes to the bottom, so 0 becomes 1 for the menu colour and 200 becomes 0
    // for the file colour.
    struct Case {
        std::string moves;
        std::uint8_t ConfigRecord::*field;
        std::uint8_t before;
        std::uint8_t after;
    } const cases[] = {
        {"", &ConfigRecord::menuColor, 5, 1},
        {"", &ConfigRecord::menuColor, 2, 3},
        {"", &ConfigRecord::menuColor, 0, 1},    // below the range
        {Down, &ConfigRecord::menuBackground, 15, 0},
        {Down + Down + Down, &ConfigRecord::menuFiles, 14, 15},
        {Down + Down + Down, &ConfigRecord::menuFiles, 200, 0},  // beyond the range
        {Up, &ConfigRecord::editorBorder, 15, 0},
        {Up + Up, &ConfigRecord::editorBackground, 7, 8},
        {Up + Down + Down, &ConfigRecord::menuBackground, 0, 1},
    };
    for (const Case& c : cases) {
        config = ConfigRecord{};
        config.*c.field = c.before;
        // Copied after the start value is stored, so the two records differ in the selected field
        // alone. A step that hit a neighbouring setting would fail too.
        ConfigRecord expected = config;
        expected.*c.field = c.after;
        EXPECT_EQ(Returned, RunFromMenu(c.moves + "\r" + Esc, EditColors));
        // The cast makes the trace print a number; a plain uint8_t would be streamed as a
        // character.
        SCOPED_TRACE(int(c.before));
        ExpectColors(expected, config);
    }
}

TEST_F(ColorScreenTest, EnterClearsBeforeTheRedraw)
{
    // The new name must be shorter than the old one for this to prove anything. Without a clear,
    // Blue written over Magenta would leave "Bluenta" in the list and "Blue on Blackack" in the
    // preview.
    config.menuColor = 5;  // Magenta, to Blue
    EXPECT_EQ(OutOfKeys, RunFromMenu("\r", EditColors));
    EXPECT_EQ(1, config.menuColor);
    EXPECT_EQ("Menu Color          Blue", RowFrom(Left, ScreenRow(10)));
    EXPECT_EQ("  Main Screen Menu Items    Blue on Black", RowFrom(Left, ScreenRow(1)));
    EXPECT_EQ(ScreenRow(10), TheScreen().cursorY);
}

TEST_F(ColorScreenTest, OtherKeysChangeNothing)
{
    // Left is qualified because the plain name is the window's left column in this file.
    EXPECT_EQ(Returned, RunFromMenu("x " + ExtendedKey(59) + TestKeys::Left + Esc, EditColors));
    ExpectColors(ConfigRecord{}, config);
}

TEST_F(ColorScreenTest, EscLeavesALowerMenuWindowAndALineCursor)
{
    // Enter comes first so that the exit is tested after a change and a redraw as well.
    EXPECT_EQ(Returned, RunFromMenu(Down + "\r" + Esc, EditColors));
    const Screen& screen = TheScreen();
    EXPECT_EQ(23, screen.windowLeft);
    EXPECT_EQ(9, screen.windowTop);
    EXPECT_EQ(80, screen.windowRight);
    EXPECT_EQ(25, screen.windowBottom);
    EXPECT_EQ(23, screen.cursorX);
    EXPECT_EQ(9, screen.cursorY);
    EXPECT_EQ(15, screen.textAttr);
    EXPECT_EQ(6, screen.cursorStart);
    EXPECT_EQ(6, screen.cursorEnd);
    // The window left behind starts at column 23, row 9, yet the whole colour window has to be
    // blank. The clear must therefore happen while the larger window is still set.
    for (int row = 6; row <= 25; ++row)
        for (int column = Left; column <= 80; ++column) {
            ASSERT_EQ(' ', CellAt(column, row).ch) << column << "," << row;
            ASSERT_EQ(15, CellAt(column, row).attr) << column << "," << row;
        }
}

TEST_F(ColorScreenTest, EveryEntryStartsOnTheFirstSetting)
{
    // Both calls share one run and one key script: the first takes Down, Down and Esc, the second
    // Enter and Esc. If the selection survived the first call, Enter would step the menu border
    // from 0 to 1 instead of the menu colour from 2 to 3.
    const auto twice = [&] {
        EditColors(config);
        EditColors(config);
    };
    EXPECT_EQ(Returned, RunFromMenu(Down + Down + Esc + "\r" + Esc, twice));
    EXPECT_EQ(3, config.menuColor);
    EXPECT_EQ(0, config.menuBorder);
}

TEST(NextInRange, StepsAndWraps)
{
    // Anything below the bottom or from the top upwards gives the bottom, so 0 in 1..5 gives 1 and
    // 255 in 0..15 gives 0. Only values inside the range and below the top are stepped by one.
    struct Case {
        int value, bottom, top, next;
    } const cases[] = {{1, 1, 5, 2}, {5, 1, 5, 1}, {0, 1, 5, 1}, {14, 0, 15, 15}, {15, 0, 15, 0}, {16, 0, 15, 0}, {255, 0, 15, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.next, NextInRange(c.value, c.bottom, c.top)) << c.value;
}
}  // namespace
