// glimprint as a person meets it: the console lines in a terminal, the
// listing in LPT1.PRN.
#include <gtest/gtest.h>

#include "piped_run.h"
#include "pty_session.h"
#include "work_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace {

class Glimprint : public testing::Test {
protected:
    void SetUp() override {
        CopyExample(dir, "GLIM.KEY");
    }

    RunOptions Options() const { return ProgramIn(GLIMPRINT_PATH, dir.path); }

    void ExpectListingWritten() const {
        std::string listing = ReadFile(dir.path / "LPT1.PRN");
        EXPECT_EQ("\x1b@\r\n", listing.substr(0, 4));
        EXPECT_NE(listing.find("   GLIMPRINT Code File: "), std::string::npos);
        EXPECT_EQ("\r\n", listing.substr(listing.size() - 2));
    }

    WorkDir dir;
};

TEST_F(Glimprint, ShowsItsProgressAndPrintsToTheFile) {
    PtySession session;
    std::string error;
    ASSERT_TRUE(StartSession(session, Options(), error)) << error;
    ASSERT_TRUE(WaitForExit(session)) << ScreenText(session);
    EXPECT_TRUE(ExitedWith(session.exitStatus, 0)) << DescribeExit(session.exitStatus);
    EXPECT_EQ("* Print File: GLIM.KEY", RowText(session, 1)) << ScreenText(session);
    EXPECT_EQ("OPEN", RowText(session, 2));
    EXPECT_EQ("Printing ...", RowText(session, 3));
    // The console's cursor ended at the start of row 4: the prompt follows
    // on the line after it, as after a DOS program.
    CursorView cursor = CursorNow(session);
    EXPECT_EQ(5, cursor.row);
    EXPECT_EQ(1, cursor.col);
    EXPECT_TRUE(cursor.visible);
    EXPECT_TRUE(SameModes(ModesNow(session), session.modesBefore));
    ExpectListingWritten();
}

TEST_F(Glimprint, FromAScriptWritesTheConsoleLinesToStandardOutput) {
    PipedRun run = RunPiped(Options(), "");
    ASSERT_TRUE(run.status) << run.error;
    EXPECT_TRUE(ExitedWith(run.status, 0)) << DescribeExit(run.status) << "\n" << run.err;
    EXPECT_EQ("* Print File: GLIM.KEY\nOPEN\nPrinting ...\n", run.out);
    ExpectListingWritten();
}

// glimprint | less: with no key awaited, the terminal on standard input is
// never taken out of the modes its user (or a pager beside glimprint) set.
TEST_F(Glimprint, WithTheOutputRedirectedAndNoKeyAwaitedTheTerminalIsLeftAlone) {
    ASSERT_EQ(0, mkfifo((dir.path / "go").c_str(), 0600));
    RunOptions options = ProgramIn("/bin/sh", dir.path);
    options.args = {"-c", "exec \"$0\" >screen.txt", GLIMPRINT_PATH};
    // The command holds glimprint at its end until the test opens "go".
    options.env = {"LPT1=|cat >got.prn && cat go"};
    PtySession session;
    std::string error;
    ASSERT_TRUE(StartSession(session, options, error)) << error;
    auto printed = [&] {
        const std::string got = ReadFile(dir.path / "got.prn");
        return got.size() > 2 && got.substr(got.size() - 2) == "\r\n";
    };
    for (int i = 0; i < 1500 && !printed(); ++i) WaitUntil(session, printed, std::chrono::milliseconds(10));
    ASSERT_TRUE(printed());
    EXPECT_TRUE(SameModes(ModesNow(session), session.modesBefore));
    const int go = open((dir.path / "go").c_str(), O_WRONLY);
    ASSERT_GE(go, 0);
    close(go);
    ASSERT_TRUE(WaitForExit(session));
    EXPECT_TRUE(ExitedWith(session.exitStatus, 0)) << DescribeExit(session.exitStatus);
    EXPECT_EQ("* Print File: GLIM.KEY\nOPEN\nPrinting ...\n", ReadFile(dir.path / "screen.txt"));
}

// A printer command's own output shows below the console lines, in a
// terminal as from a script: the screen never paints over it.
TEST_F(Glimprint, APrinterCommandShowsItsOutputBelowTheConsoleLines) {
    RunOptions options = Options();
    options.env = {"LPT1=|od -c | sed -n 1p"};
    PtySession session;
    std::string error;
    ASSERT_TRUE(StartSession(session, options, error)) << error;
    ASSERT_TRUE(WaitForExit(session)) << ScreenText(session);
    EXPECT_TRUE(ExitedWith(session.exitStatus, 0)) << DescribeExit(session.exitStatus);
    EXPECT_EQ("Printing ...", RowText(session, 3)) << ScreenText(session);
    // Below the line of the console's cursor (row 4).
    EXPECT_EQ("", RowText(session, 4)) << ScreenText(session);
    EXPECT_EQ("0000000 033   @  \\r  \\n", RowText(session, 5).substr(0, 23)) << ScreenText(session);

    PipedRun run = RunPiped(options, "");
    ASSERT_TRUE(run.status) << run.error;
    EXPECT_TRUE(ExitedWith(run.status, 0)) << DescribeExit(run.status) << "\n" << run.err;
    EXPECT_EQ("* Print File: GLIM.KEY\nOPEN\nPrinting ...\n0000000 033   @  \\r  \\n", run.out.substr(0, 64))
        << run.out;
}

}  // namespace
