// A Windows program that Wine lost before its main is started once more,
// in a pipe or in a terminal; one that wrote anything is never repeated.
// A shell script stands in for Wine: its first start plays a case, each
// later one runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "piped_run.h"
#include "pty_session.h"
#include "under_wine.h"
#include "work_dir.h"

namespace {

struct FirstStart {
    const char* script;  // the stand-in's first start
    bool lost;           // so to be started once more
};

const FirstStart firstStarts[] = {
    {"exit 1", true},
    {"echo 'wine client error:0: recvmsg: Connection reset by peer' >&2; exit 1", true},
    {"echo no such file; exit 1", false},
    {"echo oops >&2; exit 1", false},
    {"exit 2", false},
};

const std::string saidOnceMore =
    "under-wine: orvinst.exe ended with exit code 1 before it printed anything; started once more\n";

// The stand-in, counting its starts in the file "starts".
RunOptions StandIn(const WorkDir& dir, const std::string& first)
{
    RunOptions options = ProgramIn("/bin/sh", dir.path.string());
    options.args = {"-c", "echo >>starts; if [ \"$(wc -l <starts)\" -eq 1 ]; then " + first + "; else echo ran; fi",
                    "orvinst.exe"};
    return options;
}

int Starts(const WorkDir& dir)
{
    const std::string starts = ReadFile(dir.path / "starts");
    return static_cast<int>(std::count(starts.begin(), starts.end(), '\n'));
}

TEST(LostStart, InAPipeIsStartedOnceMoreAndNoOtherRun)
{
    for (const FirstStart& c : firstStarts) {
        WorkDir dir;
        testing::internal::CaptureStderr();
        const PipedRun run = RunPipedUnderWine(StandIn(dir, c.script), "");
        EXPECT_EQ(c.lost ? saidOnceMore : "", testing::internal::GetCapturedStderr()) << c.script;
        EXPECT_EQ(c.lost ? 2 : 1, Starts(dir)) << c.script;
        EXPECT_EQ(c.lost, ExitedWith(run.status, 0)) << c.script << ": " << DescribeExit(run.status);
        if (c.lost) {
            EXPECT_EQ("ran\n", run.out);
            EXPECT_EQ("", run.err);
        }
    }
}

TEST(LostStart, InATerminalIsStartedOnceMoreOnAFreshScreenAndNoOtherRun)
{
    for (const FirstStart& c : firstStarts) {
        WorkDir dir;
        PtySession session;
        std::string error;
        testing::internal::CaptureStderr();
        const bool started = StartUnderWine(session, StandIn(dir, c.script), error);
        EXPECT_EQ(c.lost ? saidOnceMore : "", testing::internal::GetCapturedStderr()) << c.script;
        ASSERT_TRUE(started) << error;
        ASSERT_TRUE(WaitForExit(session));
        EXPECT_EQ(c.lost ? 2 : 1, Starts(dir)) << c.script;
        EXPECT_EQ(c.lost, ExitedWith(session.exitStatus, 0)) << c.script << ": " << DescribeExit(session.exitStatus);
        if (c.lost) {
            EXPECT_EQ("ran", RowText(session, 1)) << ScreenText(session);
        }
    }
}
}  // namespace
