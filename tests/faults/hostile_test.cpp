// Files holding Esc, CSI, BEL and NUL bytes: shown, they show as their
// code-page-437 glyphs and never reach the terminal as controls; printed,
// they reach the printer unchanged.
#include <gtest/gtest.h>

#include "tests/faults/terminal.h"

namespace {
using namespace std::string_literals;

// A full reset, a C1 CSI clearing the screen, a bell, a NUL, a colour.
const std::string hostileMask = "\x1b" "c" "\x9b" "2J" "\a" "\0" "\x1b[31m"s;

std::string SettingsWithMask(const std::string& mask)
{
    std::string r = {3, static_cast<char>(mask.size())};
    r += mask + std::string(12 - mask.size(), '\0');
    r += {0, 7, 0, 6, 0, 8, 2, 6, 11, 12, 1, 15, 20, 0, 0, 2, 1, 1};
    return r;
}

TEST(HostileBytes, AMaskShowsItsGlyphsAndSendsNoControl)
{
    WorkDir dir;
    WriteFile(dir.path / "ORV.EXE", SampleExecutable());
    WriteFile(dir.path / "ORVINST.DAT", SettingsWithMask(hostileMask));
    const DirectoryState before = StateOf(dir.path);
    PtySession session;
    std::string why;
    ASSERT_TRUE(StartAtMenu(session, OrvinstIn(dir), why)) << why;
    ASSERT_TRUE(OpenMaskField(session, why)) << why;

    // The bell rings (the console's rule for BEL) and takes no cell; NUL shows blank.
    const std::string shown = "←c¢2J ←[31m";
    EXPECT_TRUE(WaitForText(session, maskRow, "Current mask: " + shown)) << ScreenText(session);
    for (int col = 37; col < 37 + 11; ++col) {
        const CellView cell = CellAt(session, maskRow, col);
        EXPECT_EQ(15, cell.fg) << "column " << col;
        EXPECT_EQ(0, cell.bg) << "column " << col;
    }
    EXPECT_TRUE(RowContains(session, 2, "» Orvilline Installation «")) << "no reset reached the terminal";
    EXPECT_EQ("", ControlLeak(session.output, true));

    SendKeys(session, "\r");
    ASSERT_TRUE(WaitForText(session, menuLastRow, "Press Esc when finished")) << ScreenText(session);
    ASSERT_TRUE(LeaveWithoutWriting(session, why)) << why;
    EXPECT_TRUE(ExitedWith(session.exitStatus, 0)) << DescribeExit(session.exitStatus);
    EXPECT_EQ("", ControlLeak(session.output, true));
    EXPECT_EQ(before, StateOf(dir.path));
}

TEST(HostileBytes, AKeyFileReachesThePrinterUnchangedAndNeverTheTerminal)
{
    const std::string entry = "esc\x1b[2J csi\x9b" "1m bel\a nul\0 osc\x1b]0;t\a"s;
    const std::string entryLine = entry + std::string(39 - entry.size(), ' ') + "27 64";
    const std::string textLine = "\x1b]0;title\a\x9b" "31m\x1b" "c\0end"s;
    WorkDir dir;
    WriteFile(dir.path / "GLIM.KEY", entryLine + "\r\n" + textLine + "\r\n");
    PtySession session;
    std::string why;
    ASSERT_TRUE(StartSession(session, GlimprintIn(dir), why)) << why;
    ASSERT_TRUE(WaitForExit(session)) << ScreenText(session);
    EXPECT_TRUE(ExitedWith(session.exitStatus, 0)) << DescribeExit(session.exitStatus);
    EXPECT_EQ("Printing ...", RowText(session, 3)) << ScreenText(session);
    EXPECT_EQ("", ControlLeak(session.output));

    const std::string listing = ReadFile(dir.path / "LPT1.PRN");
    EXPECT_NE(listing.find("  1 " + entryLine + "\r\n"), std::string::npos);
    EXPECT_NE(listing.find(textLine), std::string::npos);
}
}  // namespace
