#include <string>

#include <gtest/gtest.h>

#include "fixtures.h"
#include "mainflow.h"
#include "menustate.h"

namespace {
using TestKeys::Esc;

struct FromTheMenu : ::testing::Test {
    TempDirectory dir;
    int Run(const std::string& keys) { return RunOnTestConsole(keys, RunInstaller); }
};

bool ScreenShows(const std::string& text)
{
    for (int row = 1; row <= ScreenRows; ++row)
        if (ScreenRowText(row).find(text) != std::string::npos) return true;
    return false;
}

// Esc that ends a dialog's field is no Esc at the menu: the answer then
// holds the field's text or still the menu key.
TEST_F(FromTheMenu, EscInADialogGoesBackToTheMenu)
{
    struct Case {
        std::string keys;
        int menuRow;
    } const cases[] = {
        {"1" + Esc, 7}, {"2" + Esc, 7}, {"3" + Esc, 7}, {"4" + Esc, 9},
        {"5" + Esc, 7}, {"6" + Esc + Esc, 7}, {"7" + Esc, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OutOfKeys, Run(c.keys)) << c.keys;
        EXPECT_EQ("1 VideoMode", RowFrom(23, c.menuRow)) << c.keys;
        EXPECT_EQ("Press Esc when finished", RowFrom(23, c.menuRow + 8)) << c.keys;
        EXPECT_FALSE(ScreenShows("Configure ORV.EXE?")) << c.keys;
    }
}

TEST_F(FromTheMenu, ChoicesReachBothFiles)
{
    const Bytes image = Join({Filler(200), Marker, Filler(34, 9), Filler(100, 3)});
    constexpr int block = 200 + 12;
    WriteFile("ORV.EXE", image);

    const std::string keys = "1ega\r"        // EGA
                             "2*.TXT\r"      // the mask
                             "4\r" + Esc +   // Menu Color: Green to Cyan
                             "610\r2\r"      // rate 10, delay 2
                             + Esc + "y";
    EXPECT_EQ(0, Run(keys));
    EXPECT_TRUE(ScreenShows("ORV.EXE  updated"));

    Bytes expected = image;
    const Bytes blockBytes = {2, 5, '*', '.', 'T', 'X', 'T', 0, 0, 0, 0, 0, 0, 0,
                              0, 7, 0, 6, 0, 8, 3, 6, 11, 12,
                              1, 15, image[block + 26], 20, image[block + 28],
                              0, 0, 10, 2, 1};
    std::copy(blockBytes.begin(), blockBytes.end(), expected.begin() + block);
    EXPECT_EQ(expected, ReadFile("ORV.EXE"));

    const Bytes settings = ReadFile("ORVINST.DAT");
    ASSERT_EQ(32u, settings.size());
    const Bytes head(settings.begin(), settings.begin() + 7);
    EXPECT_EQ((Bytes{2, 5, '*', '.', 'T', 'X', 'T'}), head);
    const Bytes rest(settings.begin() + 14, settings.end());
    EXPECT_EQ((Bytes{0, 7, 0, 6, 0, 8, 3, 6, 11, 12, 1, 15, 20, 0, 0, 10, 2, 1}), rest);

    // The next start offers what was chosen.
    struct Shown {
        std::string keys;
        int column, row;
        std::string text;
    } const shown[] = {
        {"1", 23, 9, "Modename: EGA"},
        {"2", 23, 9, "Current mask: *.TXT"},
        {"4", 10, 15, "Menu Color          Cyan"},
        {"6", 23, 11, "Key Repeat Rate(0-31)? 10"},
    };
    for (const Shown& s : shown) {
        EXPECT_EQ(OutOfKeys, Run(s.keys)) << s.keys;
        EXPECT_EQ(s.text, RowFrom(s.column, s.row)) << s.keys;
    }
}
}  // namespace
