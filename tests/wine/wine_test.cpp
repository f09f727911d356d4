// The Windows programs under Wine do what the POSIX programs do: the same
// files, printer stream, reports and exit codes from the same inputs, and
// the same screens in a terminal, where Wine gives them a console.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "piped_run.h"
#include "pty_session.h"
#include "under_wine.h"
#include "work_dir.h"

namespace {
namespace fs = std::filesystem;

// The ANSI palette indexes of DOS light grey and black.
constexpr int lightGrey = 7, black = 0;

std::string PosixProgram(std::string_view name)
{
    return name == "orvinst" ? ORVINST_PATH : name == "glimprint" ? GLIMPRINT_PATH : VIDMODE_PATH;
}

// Windows programs end the lines of their screen text with CR LF.
std::string WithCrLf(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

// Every file of dir by name, the printer's default file under one name.
std::vector<std::pair<std::string, std::string>> Files(const fs::path& dir)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name == "PRINTER.PRN") name = "LPT1.PRN";
        files.emplace_back(name, ReadFile(entry.path()));
    }
    std::sort(files.begin(), files.end());
    return files;
}

struct PlainCase {
    const char* what;
    const char* program;
    std::string input;
    std::vector<const char*> examples;  // samples copied in first
    std::vector<std::string> env;
    bool sameErrors = true;             // standard error too (no system's words in it)
    std::vector<std::string> windowsEnv = {};  // for the Windows program where its shell wants other words
    std::vector<std::string> args = {};
};

void PrintTo(const PlainCase& c, std::ostream* os) { *os << c.what; }

class PlainRuns : public testing::TestWithParam<PlainCase> {};

TEST_P(PlainRuns, GiveTheSameBytesAndExitCode)
{
    const PlainCase& c = GetParam();
    WorkDir posixDir, windowsDir;
    for (const char* name : c.examples) {
        CopyExample(posixDir, name);
        CopyExample(windowsDir, name);
    }
    RunOptions posix = ProgramIn(PosixProgram(c.program), posixDir.path.string());
    RunOptions windows = UnderWine(c.program, windowsDir.path);
    posix.env = c.env;
    windows.env = WineEnvironment(c.windowsEnv.empty() ? c.env : c.windowsEnv);
    posix.args = c.args;
    windows.args.insert(windows.args.end(), c.args.begin(), c.args.end());
    const PipedRun expected = RunPiped(posix, c.input);
    const PipedRun got = RunPipedUnderWine(windows, c.input);
    ASSERT_TRUE(expected.status.has_value()) << expected.error;
    ASSERT_TRUE(got.status.has_value()) << got.error << got.out << got.err;
    EXPECT_TRUE(got.status->exited) << DescribeExit(got.status);
    EXPECT_EQ(got.status->code, expected.status->code) << got.out << got.err;
    EXPECT_EQ(got.out, WithCrLf(expected.out));
    if (c.sameErrors) {
        EXPECT_EQ(expected.err, got.err);
    }
    EXPECT_EQ(Files(windowsDir.path), Files(posixDir.path));
}

const std::vector<const char*> both = {"ORV.EXE", "GLIM.KEY"};

INSTANTIATE_TEST_SUITE_P(
    Wine, PlainRuns,
    testing::Values(
        PlainCase{"orvinst, Esc and Y: ORV.EXE patched, ORVINST.DAT written", "orvinst", "\x1bY", both, {}, true},
        PlainCase{"orvinst, a video mode chosen and saved", "orvinst", "1\r\x1bY", both, {}, true},
        PlainCase{"orvinst, Esc and N: nothing written", "orvinst", "\x1bN", both, {}, true},
        PlainCase{"orvinst, the end of input: Ctrl-Break's exit code", "orvinst", "", both, {}, true},
        PlainCase{"orvinst without ORV.EXE", "orvinst", "\x1bY", {}, {}, false},
        PlainCase{"orvinst --set: both files written, the outcome line", "orvinst", "", both, {}, true, {},
                  {"--set", "videoMode=0", "directoryMask=*.TXT", "mouseXSensitivity=-5", "menuColor=Cyan"}},
        PlainCase{"orvinst --set refused: nothing written", "orvinst", "", both, {}, true, {},
                  {"--set", "keyRepeatRate=32"}},
        PlainCase{"orvinst --show=ORV.EXE", "orvinst", "", both, {}, true, {}, {"--show=ORV.EXE"}},
        PlainCase{"orvinst --show without ORVINST.DAT", "orvinst", "", both, {}, false, {}, {"--show"}},
        PlainCase{"glimprint: the listing in the default printer file", "glimprint", "", both, {}, true},
        PlainCase{"glimprint: the listing where LPT1 names", "glimprint", "", both, {"LPT1=OUT.PRN"}, true},
        PlainCase{"glimprint without GLIM.KEY", "glimprint", "", {}, {}, false},
        // The command reads the whole listing before it fails: one that quits
        // at once races the first line (a broken pipe, or a failure at the end).
        PlainCase{"glimprint: a printer command that fails", "glimprint", "", both, {"LPT1=|cat >/dev/null; exit 3"}, false,
                  {"LPT1=|findstr \"^\" >nul & exit 3"}},
        PlainCase{"vidmode without a console: COLUMNS", "vidmode", "", {}, {"COLUMNS=132"}, true},
        PlainCase{"vidmode without a console or COLUMNS", "vidmode", "", {}, {}, true}),
    [](const testing::TestParamInfo<PlainCase>& info) { return "case" + std::to_string(info.index); });

// --help of the Windows programs speaks of Windows: its printer file, cmd's
// way of setting LPT1 and the manual's text beside the program.
TEST(Help, SpeaksOfWindows)
{
    const std::string_view posixWords[] = {"LPT1.PRN", "TERM", "man ", "/dev", "terminfo", "signal", "lp -o", "ESCDELAY"};
    for (const char* program : {"orvinst", "glimprint", "vidmode"}) {
        WorkDir dir;
        RunOptions windows = UnderWine(program, dir.path);
        windows.args.push_back("--help");
        const PipedRun got = RunPipedUnderWine(windows, "");
        ASSERT_TRUE(got.status.has_value()) << got.error;
        EXPECT_TRUE(ExitedWith(got.status, 0)) << program << " " << DescribeExit(got.status) << got.err;
        for (std::string_view word : posixWords) EXPECT_EQ(std::string::npos, got.out.find(word)) << program << ": " << word;
        EXPECT_NE(got.out.find("manual\\" + std::string(program) + ".txt"), std::string::npos) << got.out;
        EXPECT_TRUE(fs::is_empty(dir.path)) << program << " --help touched a file";
        if (std::string_view(program) == "glimprint") {
            EXPECT_NE(got.out.find("PRINTER.PRN"), std::string::npos) << got.out;
            EXPECT_NE(got.out.find("set \"LPT1=|command\""), std::string::npos) << got.out;
        }
    }
}

// cmd takes the first and the last quote off a plain /c command: a
// program and a file both named with blanks must reach it as written.
TEST(PrinterCommand, QuotedNamesWithBlanksReachTheCommandAsWritten)
{
    WorkDir posixDir, windowsDir;
    for (const char* name : both) {
        CopyExample(posixDir, name);
        CopyExample(windowsDir, name);
    }
    fs::create_directory(windowsDir.path / "x y");
    fs::copy_file(std::string(WINDOWS_BIN) + "/printer_sink.exe", windowsDir.path / "x y" / "printer sink.exe");
    RunOptions windows = UnderWine("glimprint", windowsDir.path);
    windows.env = WineEnvironment({"LPT1=|\"x y\\printer sink.exe\" \"out 2.prn\""});
    const PipedRun expected = RunPiped(ProgramIn(GLIMPRINT_PATH, posixDir.path.string()), "");
    const PipedRun got = RunPipedUnderWine(windows, "");
    ASSERT_TRUE(expected.status.has_value()) << expected.error;
    ASSERT_TRUE(got.status.has_value()) << got.error;
    EXPECT_TRUE(ExitedWith(got.status, 0)) << DescribeExit(got.status) << got.err;
    EXPECT_EQ(got.out, WithCrLf(expected.out));
    EXPECT_EQ(ReadFile(windowsDir.path / "out 2.prn"), ReadFile(posixDir.path / "LPT1.PRN"));
}

// orvinst.exe > screen.txt in a console: the keys are the console's key
// records still, so Esc and Y need no Enter.
TEST(OutputRedirected, TheConsolesKeysAreStillReadAsTheyAreTyped)
{
    WorkDir posixDir, windowsDir;
    CopyExample(posixDir, "ORV.EXE");
    CopyExample(windowsDir, "ORV.EXE");
    RunOptions windows = ProgramIn("/bin/sh", windowsDir.path.string());
    windows.args = {"-c", "exec \"$0\" -R \"$1\" \"$2\" >screen.txt", SETARCH_PATH, WINE_PATH, WindowsProgram("orvinst")};
    windows.env = WineEnvironment();
    PtySession session;
    std::string error;
    ASSERT_TRUE(StartUnderWine(session, windows, error)) << error;
    ASSERT_TRUE(WaitUntilRaw(session));
    SendKeys(session, "\x1b");
    SendKeys(session, "Y");
    ASSERT_TRUE(WaitForExit(session)) << "the keys never arrived";
    EXPECT_TRUE(ExitedWith(session.exitStatus, 0)) << DescribeExit(session.exitStatus);
    const PipedRun expected = RunPiped(ProgramIn(ORVINST_PATH, posixDir.path.string()), "\x1bY");
    ASSERT_TRUE(expected.status.has_value()) << expected.error;
    EXPECT_EQ(ReadFile(windowsDir.path / "screen.txt"), WithCrLf(expected.out));
    EXPECT_EQ(ReadFile(windowsDir.path / "ORV.EXE"), ReadFile(posixDir.path / "ORV.EXE"));
    EXPECT_EQ(ReadFile(windowsDir.path / "ORVINST.DAT"), ReadFile(posixDir.path / "ORVINST.DAT"));
}

// Both programs in a terminal of the same size, the same keys sent to each.
class InTerminal : public testing::Test {
protected:
    void Start(std::string_view program, std::string_view text)
    {
        for (const char* name : both) {
            CopyExample(posixDir, name);
            CopyExample(windowsDir, name);
        }
        std::string error;
        ASSERT_TRUE(StartSession(posix, ProgramIn(PosixProgram(program), posixDir.path.string()), error)) << error;
        ASSERT_TRUE(StartUnderWine(windows, UnderWine(program, windowsDir.path), error)) << error;
        WaitBoth(text);
    }

    // Until text shows anywhere on both screens.
    void WaitBoth(std::string_view text)
    {
        for (PtySession* s : {&posix, &windows})
            ASSERT_TRUE(WaitUntil(*s, [&] { return ScreenText(*s).find(text) != std::string::npos; })) << ScreenText(*s);
    }

    void SendBoth(std::string_view keys)
    {
        // Keys typed before Wine's console has taken the terminal out of
        // line mode would be echoed and held back.
        ASSERT_TRUE(WaitUntilRaw(windows));
        SendKeys(posix, keys);
        SendKeys(windows, keys);
    }

    // The text, the colours of every cell and the cursor.
    void ExpectSameScreens()
    {
        for (int row = 1; row <= 25; ++row) {
            ASSERT_EQ(RowText(windows, row), RowText(posix, row)) << "row " << row << "\n" << ScreenText(windows);
            for (int col = 1; col <= 80; ++col) {
                const CellView a = CellAt(windows, row, col), b = CellAt(posix, row, col);
                // Wine's console shows its own default attribute (light grey on
                // black) in the terminal's default colours.
                const int fg = a.fg < 0 ? lightGrey : a.fg, bg = a.bg < 0 ? black : a.bg;
                if (b.text == " " && b.bg == bg) continue;
                EXPECT_EQ(b.fg, fg) << "row " << row << " column " << col;
                EXPECT_EQ(b.bg, bg) << "row " << row << " column " << col;
            }
        }
        // Wine's console sends the cursor after the cells, a moment later. A
        // hidden cursor stands wherever the last write left it.
        const CursorView b = CursorNow(posix);
        auto same = [&](const CursorView& a) {
            return a.visible == b.visible && (!b.visible || (a.row == b.row && a.col == b.col));
        };
        WaitUntil(windows, [&] { return same(CursorNow(windows)); });
        const CursorView a = CursorNow(windows);
        EXPECT_TRUE(same(a)) << "cursor at " << a.row << "," << a.col << (a.visible ? " shown" : " hidden") << ", not at "
                             << b.row << "," << b.col << (b.visible ? " shown" : " hidden");
    }

    // Both end with code, the cursor shown again, the same files left.
    void ExpectBothEnd(int code)
    {
        ASSERT_TRUE(WaitForExit(posix));
        ASSERT_TRUE(WaitForExit(windows)) << ScreenText(windows);
        EXPECT_TRUE(ExitedWith(windows.exitStatus, code)) << DescribeExit(windows.exitStatus);
        EXPECT_TRUE(CursorNow(windows).visible);
        EXPECT_EQ(Files(windowsDir.path), Files(posixDir.path));
    }

    WorkDir posixDir, windowsDir;
    PtySession posix, windows;
};

TEST_F(InTerminal, OrvinstShowsTheSameMenuAndDialog)
{
    Start("orvinst", "Press Esc when finished");
    ExpectSameScreens();
    SendBoth("1");
    WaitBoth("VideoMode Default");
    ExpectSameScreens();
}

TEST_F(InTerminal, OrvinstKeysArriveAndTheFilesAreTheSame)
{
    Start("orvinst", "Press Esc when finished");
    // Down and Up as the arrow keys send them, then Esc and Y.
    SendBoth("\x1b[B\x1b[A");
    SendBoth("\x1b");
    WaitBoth("Configure ORV.EXE? (Y/N) Y");
    ExpectSameScreens();
    SendBoth("Y");
    ExpectBothEnd(0);
}

TEST_F(InTerminal, CtrlCBreaksWithTheExitCodeOfCtrlBreak)
{
    Start("orvinst", "Press Esc when finished");
    SendBoth("\x03");
    ExpectBothEnd(255);
}

TEST_F(InTerminal, GlimprintShowsTheSameLinesAndPrintsTheSameListing)
{
    Start("glimprint", "OPEN");
    ExpectBothEnd(0);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(RowText(windows, row), RowText(posix, row)) << "row " << row;
    EXPECT_EQ(CursorNow(windows).row, CursorNow(posix).row) << "where the prompt follows";
    EXPECT_EQ(CursorNow(windows).col, CursorNow(posix).col) << "where the prompt follows";
}

// vidmode in a terminal: Wine's console has the terminal's size.
TEST(VidmodeInTerminal, ReportsTheConsoleColumnsAsThePosixBuildDoes)
{
    for (int cols : {100, 40}) {
        WorkDir dir;
        RunOptions posixRun = ProgramIn(VIDMODE_PATH, dir.path.string());
        RunOptions windowsRun = UnderWine("vidmode", dir.path);
        posixRun.cols = windowsRun.cols = cols;
        PtySession posix, windows;
        std::string error;
        ASSERT_TRUE(StartSession(posix, posixRun, error)) << error;
        ASSERT_TRUE(StartUnderWine(windows, windowsRun, error)) << error;
        ASSERT_TRUE(WaitForExit(posix));
        ASSERT_TRUE(WaitForExit(windows)) << ScreenText(windows);
        EXPECT_TRUE(ExitedWith(windows.exitStatus, 0)) << DescribeExit(windows.exitStatus);
        const std::string report = ScreenText(posix);
        EXPECT_NE(report.find("Screen Width: " + std::to_string(cols) + " columns"), std::string::npos) << report;
        EXPECT_EQ(ScreenText(windows), report) << cols << " columns";
    }
}
}  // namespace
