// The screen as text at the end of a run without a terminal.
#include <gtest/gtest.h>

#include "plaintext.h"

namespace {
// The rows "", "╔═╗", "", "x  ☺  ", then a row holding only a 0 byte.
Screen SampleScreen()
{
    Screen s;
    const char* rows[] = {"", "\xc9\xcd\xbb", "", "x  \x01  "};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; rows[y][x]; ++x) s.cells[y][x].ch = std::uint8_t(rows[y][x]);
    s.cells[4][10].ch = 0;  // shows as a blank
    return s;
}

TEST(PlainScreenText, RowsTrimmedAndBottomRowsLeftOut)
{
    const Screen s = SampleScreen();
    EXPECT_EQ("\n╔═╗\n\nx  ☺\n", PlainScreenText(s, "\n"));
    EXPECT_EQ("\r\n╔═╗\r\n\r\nx  ☺\r\n", PlainScreenText(s, "\r\n")) << "every line end, the empty row's too";
    EXPECT_EQ("", PlainScreenText(Screen{}, "\n"));
}

TEST(ScreenTextRows, OnlyTheRowsWithText)
{
    EXPECT_EQ("╔═╗\r\nx  ☺\r\n", ScreenTextRows(SampleScreen(), "\r\n"));
    EXPECT_EQ("", ScreenTextRows(Screen{}, "\n"));
}
}  // namespace
