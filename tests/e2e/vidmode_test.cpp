// vidmode in terminals of several widths reports what each one is.
#include <gtest/gtest.h>

#include "pty_session.h"

#include <string>

namespace {

// The mode is the text the program must print, not a number to compute with: 132 columns still
// expect "3", and only the 40-column case expects "1".
struct TerminalCase {
    int rows;
    int cols;
    const char* mode;
};

class Vidmode : public testing::TestWithParam<TerminalCase> {};

TEST_P(Vidmode, ReportsTheTerminal) {
    const TerminalCase& c = GetParam();
    RunOptions options = ProgramIn(VIDMODE_PATH);
    options.rows = c.rows;
    options.cols = c.cols;
    PtySession session;
    std::string error;
    ASSERT_TRUE(StartSession(session, options, error)) << error;
    ASSERT_TRUE(WaitForExit(session)) << ScreenText(session);
    EXPECT_TRUE(ExitedWith(session.exitStatus, 0)) << DescribeExit(session.exitStatus);
    // Rows count from 1. Rows 1 and 3 must be blank around the two lines of text, and the cursor
    // must end on row 6.
    EXPECT_EQ("", RowText(session, 1));
    EXPECT_EQ(std::string("Current video mode: ") + c.mode, RowText(session, 2)) << ScreenText(session);
    EXPECT_EQ("", RowText(session, 3));
    EXPECT_EQ("Screen Width: " + std::to_string(c.cols) + " columns", RowText(session, 4));
    EXPECT_EQ(6, CursorNow(session).row);
    EXPECT_TRUE(SameModes(ModesNow(session), session.modesBefore));
}

INSTANTIATE_TEST_SUITE_P(Sizes, Vidmode,
                         testing::Values(TerminalCase{25, 80, "3"}, TerminalCase{50, 132, "3"},
                                         TerminalCase{25, 40, "1"}),
                         [](const testing::TestParamInfo<TerminalCase>& info) {
                             // The width alone names the case (80Columns, 132Columns, 40Columns),
                             // so a second case of the same width needs more in its name: gtest
                             // wants them unique.
                             return std::to_string(info.param.cols) + "Columns";
                         });

}  // namespace
