// orvinst as a person meets it: in a terminal, and run blind from a pipe.
#include <gtest/gtest.h>

#include "orvinst_fixture.h"
#include "piped_run.h"
#include "pty_session.h"
#include "terminal_bytes.h"
#include "work_dir.h"

#include <csignal>

#include <vterm.h>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Repeat(std::string_view piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

TEST_F(OrvinstInTerminal, ShowsTheBannerAndTheMenu) {
    StartAtMenu();
    const int blue = AnsiOf(dosColor::blue), black = AnsiOf(dosColor::black);
    const int lightRed = AnsiOf(dosColor::lightRed), white = AnsiOf(dosColor::white);

    EXPECT_EQ(std::string(17, ' '), RowText(session, 1, 1, 17));
    ExpectCells(1, 18, "╔" + Repeat("═", 32) + "╗", blue, black);
    ExpectCells(2, 18, "║", blue, black);
    ExpectCells(2, 51, "║", blue, black);
    ExpectCells(3, 18, "║", blue, black);
    ExpectCells(3, 51, "║", blue, black);
    ExpectCells(4, 18, "╚" + Repeat("═", 32) + "╝", blue, black);
    ExpectCells(2, 20, "» Orvilline Installation «", lightRed, black);
    ExpectCells(3, 20, "Version 4.50", lightRed, black);

    const char* menu[] = {"1 VideoMode", "2 Directory Mask", "3 Mouse Use and Sensitivity",
                          "4 Program Colors", "5 Snow or Screen Flicker",
                          "6 Select Keyboard Rate/Delay", "7 Auto-Detection of screen rows", "",
                          "Press Esc when finished"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(std::string(menu[i]).empty() ? "" : std::string(22, ' ') + menu[i], RowText(session, 7 + i));
        ExpectCells(7 + i, 23, menu[i], white, black);
    }
    EXPECT_FALSE(session.cursor.visible);
}

TEST_F(OrvinstInTerminal, YesPatchesReportsInBlinkingYellowAndEnds) {
    StartAtMenu();
    ConfirmPrompt();
    EXPECT_TRUE(session.cursor.visible);
    SendKeys(session, "Y");
    ASSERT_TRUE(WaitForExit(session)) << ScreenText(session);
    EXPECT_TRUE(ExitedWith(session.exitStatus, 0)) << DescribeExit(session.exitStatus);

    EXPECT_EQ(std::string(22, ' ') + "ORV.EXE  updated", RowText(session, 10)) << ScreenText(session);
    for (int col = 23; col < 23 + 16; ++col) {
        CellView cell = CellAt(session, 10, col);
        EXPECT_EQ(AnsiOf(dosColor::yellow), cell.fg) << "column " << col;
        EXPECT_EQ(AnsiOf(dosColor::blue), cell.bg) << "column " << col;
        EXPECT_TRUE(cell.blink) << "column " << col;
    }
    // The banner is still there: the main screen, not an alternate one.
    EXPECT_TRUE(RowContains(session, 2, "» Orvilline Installation «"));
    // The cursor ended on row 12: the shell's prompt follows on the next line.
    CursorView cursor = CursorNow(session);
    EXPECT_EQ(13, cursor.row);
    EXPECT_EQ(1, cursor.col);
    ExpectTerminalRestored();
    ExpectPatched();
}

TEST_F(OrvinstInTerminal, NoLeavesTheFilesAlone) {
    StartAtMenu();
    ConfirmPrompt();
    SendKeys(session, "n");
    ASSERT_TRUE(WaitForExit(session)) << ScreenText(session);
    EXPECT_TRUE(ExitedWith(session.exitStatus, 0)) << DescribeExit(session.exitStatus);
    ExpectTerminalRestored();
    ExpectUntouched();
}

TEST_F(OrvinstInTerminal, AnotherAnswerBringsTheMenuBack) {
    StartAtMenu();
    ConfirmPrompt();
    SendKeys(session, "x");
    ASSERT_TRUE(WaitUntil(session, [&] {
        return !RowContains(session, 8, "Configure") && RowContains(session, 15, "Press Esc");
    })) << ScreenText(session);
    EXPECT_EQ(std::string(22, ' ') + "1 VideoMode", RowText(session, 7));
}

TEST_F(OrvinstInTerminal, AKeyInTheMenuSendsNoRedraw) {
    StartAtMenu();
    // The menu drawn again over itself: what the terminal shows does not change.
    SendKeys(session, "x");
    OutputCount count = CountOutput(session, milliseconds(1000), milliseconds(300));
    EXPECT_LE(count.reads, 1);
    EXPECT_LT(count.bytes, 64u);
    EXPECT_TRUE(RowContains(session, 7, "1 VideoMode"));
}

TEST_F(OrvinstInTerminal, CtrlCEndsWith255AndRestoresTheTerminal) {
    StartAtMenu();
    SendKeys(session, keyBytes::ctrlC);
    ASSERT_TRUE(WaitForExit(session)) << ScreenText(session);
    EXPECT_TRUE(ExitedWith(session.exitStatus, 255)) << DescribeExit(session.exitStatus);
    EXPECT_NE(ScreenText(session).find("^C"), std::string::npos) << ScreenText(session);
    ExpectTerminalRestored();
    ExpectUntouched();
}

TEST_F(OrvinstInTerminal, SigtermInAFieldRestoresAndWritesNothing) {
    StartAtMenu();
    ConfirmPrompt();
    kill(session.pid, SIGTERM);
    ASSERT_TRUE(WaitForExit(session)) << ScreenText(session);
    const std::optional<ExitStatus>& status = session.exitStatus;
    EXPECT_TRUE(ExitedWith(status, 128 + SIGTERM) || (!status->exited && status->signal == SIGTERM))
        << DescribeExit(status);
    ExpectTerminalRestored();
    ExpectUntouched();
}

TEST_F(OrvinstInTerminal, TheMaskDialogEditsInPlaceAndTheMaskReachesTheFiles) {
    StartAtMenu();
    SendKeys(session, "2");
    ASSERT_TRUE(WaitForText(session, 9, "Current mask: *.*")) << ScreenText(session);
    EXPECT_EQ(std::string(22, ' ') + "Set Directory Mask", RowText(session, 7));
    EXPECT_TRUE(session.cursor.visible);
    // The first key in the first column clears the field; each further key
    // sends just itself.
    SendKeys(session, "*");
    ASSERT_TRUE(WaitUntil(session, [&] { return RowText(session, 9).ends_with("Current mask: *"); }))
        << ScreenText(session);
    SendKeys(session, ".");
    OutputCount count = CountOutput(session, milliseconds(5000), milliseconds(300));
    EXPECT_EQ(1, count.reads);
    EXPECT_LT(count.bytes, 32u);
    SendKeys(session, "TXT");
    ASSERT_TRUE(WaitForText(session, 9, "Current mask: *.TXT")) << ScreenText(session);
    SendKeys(session, keyBytes::enter);
    ASSERT_TRUE(WaitForText(session, 15, "Press Esc when finished")) << ScreenText(session);
    ConfirmPrompt();
    SendKeys(session, "y");
    ASSERT_TRUE(WaitForExit(session)) << ScreenText(session);
    EXPECT_TRUE(ExitedWith(session.exitStatus, 0)) << DescribeExit(session.exitStatus);

    const std::string mask = {5, '*', '.', 'T', 'X', 'T'};
    EXPECT_EQ(mask, ReadFile(ExePath()).substr(blockAt + 1, 6));
    EXPECT_EQ(mask, ReadFile(SettingsPath()).substr(1, 6));
}

TEST_F(OrvinstInTerminal, TheColourScreenPreviewsAndStepsAColour) {
    StartAtMenu();
    SendKeys(session, "4");
    // Preview lines from screen row 6, labels right-justified in 24 columns
    // from column 10, each across the whole width in the element's colours.
    ASSERT_TRUE(WaitForText(session, 6, "Main Screen Menu Items    Green on Black")) << ScreenText(session);
    EXPECT_EQ("  Main Screen Menu Items", RowText(session, 6, 10, 33));
    for (int col : {12, 40}) EXPECT_EQ(AnsiOf(dosColor::green), CellAt(session, 6, col).fg) << "column " << col;
    for (int col : {12, 40, 80}) {
        EXPECT_EQ(AnsiOf(dosColor::black), CellAt(session, 6, col).bg) << "column " << col;
        EXPECT_EQ(AnsiOf(dosColor::lightGray), CellAt(session, 11, col).bg) << "column " << col;
    }
    EXPECT_TRUE(RowContains(session, 11, "Editor Normal Text    Black on LightGray"));
    EXPECT_EQ(AnsiOf(dosColor::black), CellAt(session, 11, 20).fg);
    EXPECT_EQ(std::string(9, ' ') + "Menu Color          Green", RowText(session, 15));
    EXPECT_EQ(AnsiOf(dosColor::green), CellAt(session, 15, 30).fg);
    CursorView cursor = CursorNow(session);
    EXPECT_EQ(15, cursor.row);
    EXPECT_EQ(30, cursor.col);
    EXPECT_TRUE(session.cursor.visible);
    EXPECT_EQ(VTERM_PROP_CURSORSHAPE_BLOCK, session.cursor.shape);

    SendKeys(session, keyBytes::enter);
    ASSERT_TRUE(WaitForText(session, 6, "Main Screen Menu Items    Cyan on Black")) << ScreenText(session);
    EXPECT_EQ(AnsiOf(dosColor::cyan), CellAt(session, 6, 12).fg);
    EXPECT_TRUE(WaitForText(session, 15, "Menu Color          Cyan"));

    SendKeys(session, keyBytes::esc);
    ASSERT_TRUE(WaitForText(session, 17, "Press Esc when finished")) << ScreenText(session);
    EXPECT_EQ(std::string(22, ' ') + "1 VideoMode", RowText(session, 9));
    for (int row = 5; row <= 8; ++row) EXPECT_EQ("", RowText(session, row)) << "row " << row;
    SendKeys(session, keyBytes::esc);
    ASSERT_TRUE(WaitForText(session, 10, "Configure ORV.EXE? (Y/N) Y")) << ScreenText(session);
    SendKeys(session, "Y");
    ASSERT_TRUE(WaitForExit(session)) << ScreenText(session);
    EXPECT_TRUE(ExitedWith(session.exitStatus, 0)) << DescribeExit(session.exitStatus);
    EXPECT_EQ(dosColor::cyan, ReadFile(ExePath())[blockAt + 20]);
}

// Run blind from a pipe: the keys from standard input, the screen's text on
// standard output at the end.
struct PipedCase {
    const char* name;
    const char* keys;
    int exitCode;
    bool patched;
};

class OrvinstFromPipe : public Orvinst, public testing::WithParamInterface<PipedCase> {};

TEST_P(OrvinstFromPipe, RunsBlind) {
    const PipedCase& c = GetParam();
    PipedRun run = RunPiped(Options(), c.keys);
    ASSERT_TRUE(run.status) << run.error << DescribeExit(run.status);
    EXPECT_TRUE(ExitedWith(run.status, c.exitCode)) << DescribeExit(run.status) << "\n" << run.err;

    const std::string pad(17, ' ');
    std::string banner = pad + "╔" + Repeat("═", 32) + "╗\n" +
                         pad + "║ » Orvilline Installation «" + std::string(5, ' ') + "║\n" +
                         pad + "║ Version 4.50" + std::string(19, ' ') + "║\n" +
                         pad + "╚" + Repeat("═", 32) + "╝\n";
    EXPECT_EQ(banner, run.out.substr(0, banner.size())) << run.out;
    if (c.patched) {
        EXPECT_EQ(banner + "\n\n\n" + std::string(22, ' ') + "Configure ORV.EXE? (Y/N) Y\n\n" +
                               std::string(22, ' ') + "ORV.EXE  updated\n", run.out);
        ExpectPatched();
    } else {
        ExpectUntouched();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, OrvinstFromPipe,
    testing::Values(PipedCase{"EscYes", "\x1bY", 0, true}, PipedCase{"EscNo", "\x1bN", 0, false},
                    PipedCase{"EndOfInput", "", 255, false},
                    PipedCase{"EndOfInputAtTheQuestion", "\x1b", 255, false}),
    [](const testing::TestParamInfo<PipedCase>& info) { return info.param.name; });

}  // namespace
