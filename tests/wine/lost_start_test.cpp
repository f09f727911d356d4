// A Windows program that Wine lost before its main is started once more,
// in a pipe or in a terminal; one that wrote anything is never repeated.
// A shell script stands in for Wine: it is lost on its first start (ends
// with 1, at most Wine's client error written) and runs on the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "piped_run.h"
#include "pty_session.h"
#include "under_wine.h"
#include "work_dir.h"

namespace {

// The stand-in: its first start plays `first`, each later one `later`; it
// counts its starts in the file "starts".
RunOptions StandIn(const WorkDir& dir, const std::string& first, const std::string& later)
{
    RunOptions options = ProgramIn("/bin/sh", dir.path.string());
    options.args = {"-c", "echo >>starts; if [ \"$(wc -l <starts)\" -eq 1 ]; then " + first + "; else " + later + "; fi",
                    "orvinst.exe"};
    return options;
}

const std::string saidOnceMore = "under-wine: orvinst.exe ended with exit code 1 before it printed anything; started once more\n";

int Starts(const WorkDir& dir)
{
    const std::string starts = ReadFile(dir.path / "starts");
    return static_cast<int>(std::count(starts.begin(), starts.end(), '\n'));
}

TEST(LostStart, InAPipeIsStartedOnceMore)
{
    const std::string lost[] = {"exit 1", "echo 'wine client error:0: recvmsg: Connection reset by peer' >&2; exit 1"};
    for (const std::string& first : lost) {
        WorkDir dir;
        testing::internal::CaptureStderr();
        const PipedRun run = RunPipedUnderWine(StandIn(dir, first, "echo ran"), "");
        EXPECT_EQ(saidOnceMore, testing::internal::GetCapturedStderr()) << first;
        EXPECT_TRUE(ExitedWith(run.status, 0)) << first << ": " << DescribeExit(run.status);
        EXPECT_EQ("ran\n", run.out) << first;
        EXPECT_EQ("", run.err) << first;
        EXPECT_EQ(2, Starts(dir)) << first;
    }
}

TEST(LostStart, ARunThatWroteAnythingIsNeverRepeated)
{
    const std::string failed[] = {"echo no such file; exit 1", "echo oops >&2; exit 1", "exit 2"};
    for (const std::string& first : failed) {
        WorkDir dir;
        testing::internal::CaptureStderr();
        const PipedRun run = RunPipedUnderWine(StandIn(dir, first, "echo ran"), "");
        EXPECT_EQ("", testing::internal::GetCapturedStderr()) << first;
        EXPECT_FALSE(ExitedWith(run.status, 0)) << first;
        EXPECT_EQ(1, Starts(dir)) << first;
    }
}

TEST(LostStart, InATerminalIsStartedOnceMoreOnAFreshScreen)
{
    WorkDir dir;
    PtySession session;
    std::string error;
    testing::internal::CaptureStderr();
    const bool started = StartUnderWine(session, StandIn(dir, "echo 'wine client error:0: recvmsg' >&2; exit 1", "echo ran"), error);
    EXPECT_EQ(saidOnceMore, testing::internal::GetCapturedStderr());
    ASSERT_TRUE(started) << error;
    ASSERT_TRUE(WaitForExit(session));
    EXPECT_TRUE(ExitedWith(session.exitStatus, 0)) << DescribeExit(session.exitStatus);
    EXPECT_EQ("ran", RowText(session, 1)) << ScreenText(session);
    EXPECT_EQ(2, Starts(dir));
}

TEST(LostStart, InATerminalARunThatWroteIsNeverRepeated)
{
    WorkDir dir;
    PtySession session;
    std::string error;
    testing::internal::CaptureStderr();
    const bool started = StartUnderWine(session, StandIn(dir, "echo failed; exit 1", "echo ran"), error);
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    ASSERT_TRUE(started) << error;
    ASSERT_TRUE(WaitForExit(session));
    EXPECT_TRUE(ExitedWith(session.exitStatus, 1)) << DescribeExit(session.exitStatus);
    EXPECT_EQ("failed", RowText(session, 1)) << ScreenText(session);
    EXPECT_EQ(1, Starts(dir));
}
}  // namespace
