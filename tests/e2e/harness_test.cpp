// The harness against a known program, so that a failing end-to-end test
// points at the program, not at the harness.
#include <gtest/gtest.h>

#include "pty_session.h"
#include "terminal_bytes.h"

#include <vterm.h>

TEST(PtyHarness, SeesColoursCursorKeysSizeAndModes) {
    PtySession session;
    std::string error;
    ASSERT_TRUE(StartSession(session, ProgramIn(PTY_PROBE_PATH), error)) << error;
    ASSERT_TRUE(WaitUntil(session, [&] { return RowText(session, 1) == "ABC" && !session.cursor.visible; }))
        << ScreenText(session);

    CellView blue = CellAt(session, 1, 1);
    EXPECT_EQ(AnsiOf(dosColor::blue), blue.fg);
    EXPECT_EQ(AnsiOf(dosColor::black), blue.bg);
    EXPECT_FALSE(blue.blink);
    CellView yellowOnBlue = CellAt(session, 1, 3);
    EXPECT_EQ(AnsiOf(dosColor::yellow), yellowOnBlue.fg);
    EXPECT_EQ(AnsiOf(dosColor::blue), yellowOnBlue.bg);
    EXPECT_TRUE(yellowOnBlue.blink);
    EXPECT_EQ(VTERM_PROP_CURSORSHAPE_UNDERLINE, session.cursor.shape);
    EXPECT_FALSE(SameModes(ModesNow(session), session.modesBefore));

    SendKeys(session, "e");
    OutputCount echo = CountOutput(session, milliseconds(5000), milliseconds(200));
    EXPECT_EQ(1u, echo.bytes);
    EXPECT_EQ(1, echo.reads);

    Resize(session, 40, 132);
    SendKeys(session, "s");
    EXPECT_TRUE(WaitForText(session, 2, "40x132")) << ScreenText(session);

    SendKeys(session, "q");
    ASSERT_TRUE(WaitForExit(session));
    EXPECT_TRUE(ExitedWith(session.exitStatus, 3)) << DescribeExit(session.exitStatus);
    EXPECT_TRUE(session.cursor.visible);
    EXPECT_TRUE(PenIsDefault(session));
    EXPECT_TRUE(SameModes(ModesNow(session), session.modesBefore));
}

TEST(PtyHarness, ReportsAProgramThatCannotStart) {
    PtySession session;
    std::string error;
    EXPECT_FALSE(StartSession(session, ProgramIn("/nonexistent/program"), error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}
