/*
 * Runs the whole installer on a scripted console, one string of keys per run, and checks the exit
 * code, the screen left behind and the bytes of ORV.EXE and ORVINST.DAT. Each test starts in an
 * empty temporary directory, and the loops over cases open a further one per case so that no file
 * carries over. Files are put in place before the run; the screen and TestLog() are read after it
 * and describe that latest run. A script that stops before the installer ends gives 255, which
 * lets a test look at the screen as it stands at a chosen prompt.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include "fixtures.h"
#include "mainflow.h"
#include "patcher.h"
#include "screen.h"
#include "system.h"
#include "testfrontend.h"

namespace {
using namespace TestKeys;


// Column and row count from 1, as on the screen, while cells is indexed from 0 and by row first.
std::uint8_t Attr(int column, int row) { return TheScreen().cells[row - 1][column - 1].attr; }

// Text of a screen row from a column on, trailing blanks removed.
std::string RowFrom(int column, int row)
{
    const std::string text = ScreenRowTrimmed(row);
    // substr throws when it starts past the end, so a row whose trimmed text stops before the
    // column reads as empty: for column 23, a text of 22 characters gives "".
    return text.size() < std::size_t(column) ? "" : text.substr(column - 1);
}

struct InstallerRun : ::testing::Test {
    TempDirectory dir;
    // Gives the exit code: 0 after a full save or a plain N, 1 when the patch or the save failed,
    // 255 when the keys ran out or Break was pressed.
    int Run(const std::string& keys) { return RunOnTestConsole(keys, RunInstaller); }
};

// The empty entry is a blank row that must be there too: with the menu at row 7 it is row 14, and
// the Esc line is row 15.
const char* const MenuText[] = {
    "1 VideoMode",
    "2 Directory Mask",
    "3 Mouse Use and Sensitivity",
    "4 Program Colors",
    "5 Snow or Screen Flicker",
    "6 Select Keyboard Rate/Delay",
    "7 Auto-Detection of screen rows",
    "",
    "Press Esc when finished",
};

void ExpectMenuAt(int firstRow)
{
    for (int i = 0; i < 9; ++i) EXPECT_EQ(RowFrom(23, firstRow + i), MenuText[i]) << "menu row " << i;
}

TEST_F(InstallerRun, BannerAndMenu)
{
    EXPECT_EQ(255, Run(""));  // the input ends at the menu
    const std::string top = "\xC9" + std::string(32, '\xCD') + "\xBB";
    const std::string bottom = "\xC8" + std::string(32, '\xCD') + "\xBC";
    // The box takes columns 18 to 51: 17 characters are skipped, and 32 inner ones plus two
    // corners make 34.
    EXPECT_EQ(top, ScreenRowText(1).substr(17, 34));
    EXPECT_EQ("\xBA \xAF Orvilline Installation \xAE     \xBA", ScreenRowText(2).substr(17, 34));
    EXPECT_EQ("\xBA Version 4.50" + std::string(19, ' ') + "\xBA", ScreenRowText(3).substr(17, 34));
    EXPECT_EQ(bottom, ScreenRowText(4).substr(17, 34));
    EXPECT_EQ(51u, ScreenRowTrimmed(1).size());
    for (int x = 18; x <= 51; ++x) {
        EXPECT_EQ(1, Attr(x, 1)) << x;
        EXPECT_EQ(1, Attr(x, 4)) << x;
    }
    EXPECT_EQ(1, Attr(18, 2));
    EXPECT_EQ(1, Attr(51, 3));
    // The colour is sampled at both ends of each text: the title runs from column 20 to 45, the
    // version from 20 to 31.
    EXPECT_EQ(12, Attr(20, 2));
    EXPECT_EQ(12, Attr(45, 2));
    EXPECT_EQ(12, Attr(20, 3));
    EXPECT_EQ(12, Attr(31, 3));

    ExpectMenuAt(7);
    EXPECT_EQ(15, Attr(23, 7));
    // The last menu line has 23 characters, so from column 23 it ends in column 45.
    EXPECT_EQ(15, Attr(45, 15));
    EXPECT_EQ(32, TheScreen().cursorStart);  // hidden while the menu waits
    EXPECT_EQ(23, TheScreen().windowLeft);
    EXPECT_EQ(7, TheScreen().windowTop);
}

TEST_F(InstallerRun, EscAsksOnTheSecondRow)
{
    WriteFile("ORV.EXE", Image);
    EXPECT_EQ(255, Run(Esc));
    EXPECT_EQ("", RowFrom(23, 7));
    EXPECT_EQ("Configure ORV.EXE? (Y/N) Y", RowFrom(23, 8));
    // The question has 26 characters, so the suggested Y stands in column 23 + 25 = 48. The input
    // ends while the question waits, and nothing may be written yet.
    EXPECT_EQ(15, Attr(48, 8));
    EXPECT_NE(TheScreen().cursorStart, 32);
    EXPECT_EQ(Image, ReadFile("ORV.EXE"));
    EXPECT_FALSE(Exists("ORVINST.DAT"));
}

TEST_F(InstallerRun, AnswersThatEndWithoutWriting)
{
    // The fourth script first gives x, which leads back to the menu, so its second Esc has to ask
    // again. Break is tried at the question and at the menu itself.
    for (const std::string& keys : {Esc + "N", Esc + "n", Esc + Break, Esc + "x" + Esc + "n", std::string(Break)}) {
        TempDirectory inner;
        WriteFile("ORV.EXE", Image);
        const int code = Run(keys);
        // Break is the character 3, and a script that ends with it must give 255; a refusal with N
        // or n is a normal end with 0.
        EXPECT_EQ(code, keys.back() == 3 ? 255 : 0);
        EXPECT_EQ(Image, ReadFile("ORV.EXE"));
        EXPECT_FALSE(Exists("ORVINST.DAT"));
    }
}

// Whatever key ends the field, the Y it was opened with counts as the answer, so Tab, an arrow or
// another extended key configures just as Enter does.
TEST_F(InstallerRun, AnswersThatConfigure)
{
    // An emptied field still holds the shown Y.
    for (const std::string& keys : {Esc + "Y", Esc + "y", Esc + Enter, Esc + "\t", Esc + Up, Esc + Del,
                                    Esc + ExtendedKey(5)}) {
        TempDirectory inner;
        WriteFile("ORV.EXE", Image);
        EXPECT_EQ(0, Run(keys));
        EXPECT_EQ(DefaultPatched, ReadFile("ORV.EXE"));
        EXPECT_EQ(DefaultSettings, ReadFile("ORVINST.DAT"));
    }
}

TEST_F(InstallerRun, UpdatedInBlinkingYellowOnBlue)
{
    WriteFile("ORV.EXE", Image);
    EXPECT_EQ(0, Run(Esc + "Y"));
    EXPECT_EQ("Configure ORV.EXE? (Y/N) Y", RowFrom(23, 8));
    EXPECT_EQ("ORV.EXE  updated", RowFrom(23, 10));
    // 0x9E is the blink bit 0x80, background 1 (blue) and foreground 14 (yellow). The text has 16
    // characters, two of them the spaces before "updated".
    for (int x = 23; x < 23 + 16; ++x) EXPECT_EQ(0x9E, Attr(x, 10)) << x;
    EXPECT_EQ(12, TheScreen().cursorY);
}

// One key is enough to answer the question. The "1" must be used up there: if it reached the menu,
// entry 1 would open and ExpectMenuAt would fail.
TEST_F(InstallerRun, OtherAnswersGoBackToTheMenu)
{
    for (const std::string& answer : {std::string("x"), std::string(" "), std::string("1"), Esc}) {
        TempDirectory inner;
        EXPECT_EQ(255, Run(Esc + answer));  // the input ends at the menu again
        ExpectMenuAt(7);
        EXPECT_FALSE(Exists("ORVINST.DAT"));
    }
}

TEST_F(InstallerRun, UnknownKeysRedrawTheMenu)
{
    EXPECT_EQ(255, Run("9a" + Enter + "8"));
    ExpectMenuAt(7);
    // Each of the four keys is read once, and the end of the input is not counted as a key.
    EXPECT_EQ(4, TestLog().keysRead);
}

// 49 is also the code of the character '1', which is why the second half of the key picks entry 1.
TEST_F(InstallerRun, ExtendedKeyOpensEntryByScanCode)
{
    // Alt+N is 0 then 49: the zero redraws the menu, 49 opens entry 1.
    EXPECT_EQ(255, Run(ExtendedKey(49)));
    EXPECT_EQ("VideoMode Default: (MONO CGA EGA VGA C132)", RowFrom(23, 7));
    EXPECT_EQ("Modename: VGA", RowFrom(23, 9));
}

// After a visit to the colour screen the menu is drawn from row 9, not 7, so row numbers in a
// script that opens entry 4 shift by two.
TEST_F(InstallerRun, ColourScreenMovesTheMenuDown)
{
    EXPECT_EQ(255, Run("4" + Esc));
    ExpectMenuAt(9);
}

// The colour screen leaves 6..6, and so do two presses of Ins in the mask field from the start; a
// single Ins after the colour screen leaves 6..7. The unknown key 9 adds one more menu pass, which
// must hand the shape on unchanged.
TEST_F(InstallerRun, EachMenuPassRestoresTheShapeItFound)
{
    // The mode-name field of entry 1 waits with the shape that the menu pass
    // before it found: the start-up lines 6..7, or what the colour screen or
    // the Ins key left behind.
    const struct {
        std::string keys;
        int start, end;
    } cases[] = {
        {"1", 6, 7},
        {"4" + Esc + "1", 6, 6},
        {"2" + Ins + Ins + Enter + "1", 6, 6},
        {"4" + Esc + "2" + Ins + Enter + "1", 6, 7},
        {"4" + Esc + "9" + "1", 6, 6},
    };
    for (const auto& c : cases) {
        TempDirectory inner;
        EXPECT_EQ(255, Run(c.keys)) << c.keys;
        EXPECT_EQ(c.start, TheScreen().cursorStart) << c.keys;
        EXPECT_EQ(c.end, TheScreen().cursorEnd) << c.keys;
    }
}

// A patch that fails still saves the settings, and the run then ends with 1;
// a file's failure is named on standard error.
TEST_F(InstallerRun, PatchFailuresStillSaveTheSettingsAndEndWith1)
{
    // These outlive the table below, which only points at them. A null pointer means that no
    // ORV.EXE is made, while an empty one is a file of zero bytes; the two give different
    // messages. The huge image is the case that succeeds.
    const Bytes empty, plain = Filler(70000), huge = Join({Filler(10), Marker, Filler(250000, 2)});
    const std::string me = ProgramName() + ": ";
    const struct {
        const char* what;
        const Bytes* image;
        bool readOnly;
        const char* message;
        int row;
        int code;
        std::string errorText;
    } cases[] = {
        {"missing", nullptr, false, "ORV.EXE not found in current directory", 9, 1,
         me + "ORV.EXE: No such file or directory\n"},
        {"read-only", &Image, true, "ORV.EXE not found in current directory", 9, 1, me + "ORV.EXE: Read-only file\n"},
        {"empty", &empty, false, "Target code not found- Orvilline NOT updated", 9, 1, ""},
        {"no marker", &plain, false, "Target code not found- Orvilline NOT updated", 9, 1, ""},
        {"huge", &huge, false, "ORV.EXE  updated", 10, 0, ""},
    };
    for (const auto& c : cases) {
        TempDirectory inner;
        if (c.image) {
            WriteFile("ORV.EXE", *c.image);
            if (c.readOnly) MakeReadOnly("ORV.EXE");
        }
        EXPECT_EQ(c.code, Run(Esc + "Y")) << c.what;
        EXPECT_EQ(c.errorText, TestLog().errorText) << c.what;
        EXPECT_EQ(c.message, RowFrom(23, c.row)) << c.what;
        // Row 10 carries the success message and row 9 the failures, so the row also tells whether
        // the error tones must have sounded.
        EXPECT_EQ(TestLog().tones.empty(), c.row == 10) << c.what;
        EXPECT_EQ(DefaultSettings, ReadFile("ORVINST.DAT")) << c.what;
        if (c.image && c.row == 9) {
            EXPECT_EQ(ReadFile("ORV.EXE"), *c.image) << c.what;
        }
        // A run without ORV.EXE must not create one.
        EXPECT_EQ(Exists("ORV.EXE"), c.image != nullptr) << c.what;
    }
}

// The marker is looked for in the first 60000 bytes; its block is written
// whole wherever it lies, or not at all when the file's end cuts it off.
TEST_F(InstallerRun, TheBlockIsWrittenWholeOrNotAtAll)
{
    // The marker's last character is byte number last, counted from 1, so the block begins at
    // index last and has exactly after bytes of room. The block needs 34: endingAt(40, 34) just
    // fits, and endingAt(59999, 33) is one byte short.
    const auto endingAt = [](std::size_t last, std::size_t after) {
        return Join({Filler(last - Marker.size()), Marker, Filler(after, 7)});
    };
    const struct {
        const char* what;
        Bytes image;
        bool updated;
    } cases[] = {
        {"block wholly before byte 60000", endingAt(100, 500), true},
        {"marker ending at byte 59990, block across 60000", endingAt(59990, 300), true},
        {"marker ending at byte 59999, block from 60000", endingAt(59999, 300), true},
        {"marker ending at byte 60000, block after the window", endingAt(PatchWindow, 34), true},
        {"block ending with the file", endingAt(40, 34), true},
        {"block cut by the file's end", endingAt(40, 10), false},
        {"block after the window cut by the file's end", endingAt(59999, 33), false},
        {"marker ending with the file", endingAt(40, 0), false},
    };
    for (const auto& c : cases) {
        TempDirectory inner;
        WriteFile("ORV.EXE", c.image);
        EXPECT_EQ(c.updated ? 0 : 1, Run(Esc + "Y")) << c.what;
        EXPECT_EQ(c.updated ? "ORV.EXE  updated" : "Target code not found- Orvilline NOT updated",
                  RowFrom(23, c.updated ? 10 : 9))
            << c.what;
        EXPECT_EQ("", TestLog().errorText) << c.what;
        Bytes expected = c.image;
        // The whole image is searched here, not just the window. The result is the index right
        // after the marker, 100 for endingAt(100, 500).
        const std::size_t at = static_cast<std::size_t>(FindMarker(c.image.data(), static_cast<int>(c.image.size())));
        if (c.updated) {
            // Offsets 26 and 28 exist for certain only when the block fits: for endingAt(40, 10)
            // index 66 would lie past the 50 bytes of the image.
            const Bytes block = DefaultBlock(c.image[at + 26], c.image[at + 28]);
            std::copy(block.begin(), block.end(), expected.begin() + static_cast<std::ptrdiff_t>(at));
        }
        EXPECT_EQ(expected, ReadFile("ORV.EXE")) << c.what;
        EXPECT_EQ(DefaultSettings, ReadFile("ORVINST.DAT")) << c.what;
    }
}

// A settings file that cannot be replaced keeps what it held; the patch is
// made all the same, and the run ends with 1.
TEST_F(InstallerRun, SettingsThatCannotBeSavedEndWith1)
{
    WriteFile("ORV.EXE", Image);
    WriteFile("ORVINST.DAT", DefaultSettings);
    // The bit is taken away only after the content is written, since WriteFile needs to open the
    // file for writing.
    MakeReadOnly("ORVINST.DAT");
    EXPECT_EQ(1, Run(Esc + "Y"));
    EXPECT_EQ("ORV.EXE  updated", RowFrom(23, 10));
    EXPECT_EQ(ProgramName() + ": ORVINST.DAT: Read-only file\n", TestLog().errorText);
    EXPECT_EQ(DefaultPatched, ReadFile("ORV.EXE"));
    EXPECT_EQ(DefaultSettings, ReadFile("ORVINST.DAT"));
}

TEST_F(InstallerRun, HugeFileKeepsEverythingPastTheWindow)
{
    const Bytes huge = Join({Filler(10), Marker, Filler(250000, 2)});
    WriteFile("ORV.EXE", huge);
    EXPECT_EQ(0, Run(Esc + "Y"));
    const Bytes after = ReadFile("ORV.EXE");
    // This has to stop the test on a mismatch, because std::equal below takes its length from huge
    // and would read past a shorter result.
    ASSERT_EQ(after.size(), huge.size());
    // The block starts at 10 + 12 = 22 and has 34 bytes, so 56 is the first index that must be
    // untouched.
    EXPECT_TRUE(std::equal(huge.begin() + 56, huge.end(), after.begin() + 56));
}

TEST_F(InstallerRun, StartsFromTheSettingsFileAndRecomputesMono)
{
    // The stored mono flag is wrong for the mode in each case: mode 0 must turn it to 1, modes 3
    // and 4 to 0.
    const struct {
        std::uint8_t videoMode, storedMono, expectedMono;
    } cases[] = {{0, 0, 1}, {3, 1, 0}, {4, 1, 0}};
    for (const auto& c : cases) {
        TempDirectory inner;
        Bytes stored = DefaultSettings;
        stored[0] = c.videoMode;
        stored[25] = 251;  // mouseXSensitivity -5 saved before
        stored[28] = c.storedMono;
        WriteFile("ORVINST.DAT", stored);
        WriteFile("ORV.EXE", Image);
        EXPECT_EQ(0, Run(Esc + "y"));
        const Bytes patched = ReadFile("ORV.EXE");
        EXPECT_EQ(c.videoMode, patched[BlockStart + 0]);
        EXPECT_EQ(251, patched[BlockStart + 25]);
        // The flag is byte 28 of the settings but byte 30 of the block, because the block has two
        // extra bytes, 26 and 28, that the patch leaves alone.
        EXPECT_EQ(c.expectedMono, patched[BlockStart + 30]);
        Bytes expected = stored;
        expected[28] = c.expectedMono;
        EXPECT_EQ(expected, ReadFile("ORVINST.DAT"));
    }
}

}  // namespace
