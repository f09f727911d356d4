// Signals while orvinst waits in a field: each ends the program with its
// own exit code, restores the terminal and writes no file; a stop gives
// the terminal back until the program continues where it was.
#include <gtest/gtest.h>

#include <csignal>
#include <string_view>

#include <vterm.h>

#include "tests/faults/terminal.h"

namespace {
struct Ending {
    const char* name;
    int sig;
    int code;  // exit code, 128 + sig as a shell shows a signal's end
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

const Ending endings[] = {
    {"SIGINT", SIGINT, 255},
    {"SIGTERM", SIGTERM, 128 + SIGTERM},
    {"SIGHUP", SIGHUP, 128 + SIGHUP},
    {"SIGPIPE", SIGPIPE, 128 + SIGPIPE},
};

class SignalInAField : public testing::TestWithParam<Ending> {
protected:
    void SetUp() override { WriteFile(dir.path / "ORV.EXE", SampleExecutable()); }

    WorkDir dir;
    PtySession session;
};

TEST_P(SignalInAField, EndsWithItsCodeRestoresTheTerminalAndWritesNothing)
{
    const Ending& e = GetParam();
    std::string why;
    ASSERT_TRUE(StartAtMenu(session, OrvinstIn(dir), why)) << why;
    ASSERT_TRUE(OpenMaskField(session, why)) << why;
    SendKeys(session, "ab");
    ASSERT_TRUE(WaitForText(session, maskRow, "Current mask: ab")) << ScreenText(session);
    const DirectoryState before = StateOf(dir.path);

    kill(session.pid, e.sig);
    ASSERT_TRUE(WaitForExit(session)) << ScreenText(session);
    const std::optional<ExitStatus>& status = session.exitStatus;
    EXPECT_TRUE(ExitedWith(status, e.code) || (!status->exited && status->signal == e.sig && e.code == 128 + e.sig))
        << DescribeExit(status);
    if (e.sig == SIGINT) {
        EXPECT_TRUE(RowContains(session, maskRow, "Current mask: ab^C")) << ScreenText(session);
    }
    EXPECT_EQ("", UnrestoredTerminal(session));
    EXPECT_EQ(before, StateOf(dir.path));
}

INSTANTIATE_TEST_SUITE_P(Faults, SignalInAField, testing::ValuesIn(endings),
                         [](const testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

struct Stop {
    const char* name;
    bool byKey;  // Ctrl-Z typed, else SIGTSTP sent
};

void PrintTo(const Stop& s, std::ostream* os) { *os << s.name; }

class StopInAField : public testing::TestWithParam<Stop> {
protected:
    void SetUp() override { WriteFile(dir.path / "ORV.EXE", SampleExecutable()); }

    WorkDir dir;
    PtySession session;
};

// Under a shell with job control, as a user meets it: the job stops with
// the terminal as it was, and continues in its field, the screen redrawn.
TEST_P(StopInAField, GivesTheTerminalBackAndContinuesInTheField)
{
    RunOptions options = OrvinstIn(dir);
    options.args = {options.program};
    options.program = JOBSHELL_PATH;
    std::string why;
    ASSERT_TRUE(StartAtMenu(session, options, why)) << why;
    ASSERT_TRUE(OpenMaskField(session, why)) << why;
    SendKeys(session, "ab");
    ASSERT_TRUE(WaitForText(session, maskRow, "Current mask: ab")) << ScreenText(session);
    const DirectoryState before = StateOf(dir.path);
    const pid_t job = tcgetpgrp(session.master);
    ASSERT_GT(job, 0);
    ASSERT_NE(job, session.pid) << "the program runs as a job of its own";

    if (GetParam().byKey)
        SendKeys(session, "\x1a");
    else
        kill(-job, SIGTSTP);
    ASSERT_TRUE(WaitUntil(session, [&] { return ProcessState(job) == 'T'; })) << "not stopped";
    // The restore was written before the stop; the harness may not have read it yet.
    EXPECT_TRUE(WaitUntil(session, [&] { return UnrestoredTerminal(session).empty(); }))
        << "while stopped: " << UnrestoredTerminal(session);

    // What the shell writes meanwhile is drawn over when the job continues.
    const std::string_view shell = "\x1b[2J\x1b[Hjob stopped";
    vterm_input_write(session.vt, shell.data(), shell.size());
    kill(-job, SIGCONT);
    ASSERT_TRUE(WaitUntil(session, [&] {
        return RowContains(session, maskRow, "Current mask: ab") && RowContains(session, 2, "Orvilline Installation");
    })) << ScreenText(session);
    EXPECT_FALSE(ModesNow(session).c_lflag & ICANON) << "raw mode again";

    SendKeys(session, "c\r");
    ASSERT_TRUE(WaitForText(session, menuLastRow, "Press Esc when finished")) << ScreenText(session);
    ASSERT_TRUE(LeaveWithoutWriting(session, why)) << why;
    EXPECT_TRUE(ExitedWith(session.exitStatus, 0)) << DescribeExit(session.exitStatus);
    EXPECT_EQ("", UnrestoredTerminal(session));
    EXPECT_EQ(before, StateOf(dir.path));
}

INSTANTIATE_TEST_SUITE_P(Faults, StopInAField, testing::Values(Stop{"SIGTSTP", false}, Stop{"CtrlZ", true}),
                         [](const testing::TestParamInfo<Stop>& info) { return std::string(info.param.name); });
}  // namespace
