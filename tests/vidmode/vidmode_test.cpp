// The report's exact bytes wherever standard output goes.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

#include "piped_run.h"
#include "work_dir.h"

namespace {
std::string Report(int mode, int columns)
{
    return "\r\nCurrent video mode: " + std::to_string(mode) + "\r\n\r\nScreen Width: " + std::to_string(columns) +
           " columns\r\n\r\n";
}

// vidmode with a terminal of the given size as standard input, as standard
// error or only as its controlling terminal, and the other standard
// descriptors going to files.
struct TerminalRun {
    // Empty when no terminal could be made, the program did not start, or it was killed at the
    // time limit.
    std::optional<ExitStatus> status;
    std::string out;
};

enum class TerminalAs { StandardInput, StandardError, ControllingOnly };

// With stdoutPath null the output goes to a file in a temporary directory and comes back in out;
// with a path given, out stays empty.
TerminalRun RunWithTerminal(int columns, std::vector<std::string> env, const char* stdoutPath = nullptr,
                            TerminalAs as = TerminalAs::StandardInput)
{
    WorkDir dir;
    const std::string outPath = stdoutPath ? stdoutPath : (dir.path / "out.txt").string();
    PtyPair pty;
    std::string error;
    if (!OpenPty(pty, 25, columns, error)) return {};
    RunOptions options;
    options.program = VIDMODE_PATH;
    options.env = std::move(env);
    // Runs in the child after the fork, so the descriptors moved here are the child's own and the
    // test keeps its standard streams.
    auto connect = [&] {
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int null = open("/dev/null", O_RDWR);
        // A session of its own: this terminal is the only one it can find.
        if (setsid() < 0 || out < 0 || null < 0 || dup2(out, 1) != 1) return false;
        if (as == TerminalAs::StandardInput) return dup2(null, 2) == 2 && dup2(pty.slave, 0) == 0;
        if (as == TerminalAs::StandardError) return dup2(pty.slave, 2) == 2 && dup2(null, 0) == 0;
        // Only a session leader without a controlling terminal can take one, so this depends on
        // the setsid above. Descriptors 0, 1 and 2 all lead elsewhere.
        return ioctl(pty.slave, TIOCSCTTY, 0) == 0 && dup2(null, 2) == 2 && dup2(null, 0) == 0;
    };
    pid_t pid = SpawnChild(options, connect, error);
    close(pty.slave);
    TerminalRun run;
    if (pid > 0) run.status = WaitForChild(pid, waitLimit);
    // The master stays open until the child has ended; closing it sooner would hang up the child's
    // terminal.
    close(pty.master);
    // Read before dir goes out of scope, which deletes the file.
    if (!stdoutPath) run.out = ReadFile(outPath);
    return run;
}

struct TerminalCase {
    int columns;
    const char* term;
    int mode;
};

TEST(Vidmode, ReportsTheTerminalOnStandardInput)
{
    // Colour types give mode 3, or 1 at 40 columns: 41 columns on "screen" is already mode 3.
    // Types without colour give 7 at either width, as vt100 does at 40.
    const TerminalCase cases[] = {
        {80, "xterm-256color", 3}, {40, "xterm-256color", 1}, {132, "linux", 3},    {41, "screen", 3},
        {80, "dumb", 7},           {40, "vt100", 7},          {80, "xterm-mono", 7}, {80, "", 7},
        // terminfo tells: fewer than 8 colours, or a type it has no entry for (xterm-like).
        {80, "vt220", 7},          {80, "linux-m", 7},        {80, "no-such-terminal", 3},
    };
    for (const TerminalCase& c : cases) {
        TerminalRun run = RunWithTerminal(c.columns, {std::string("TERM=") + c.term});
        ASSERT_TRUE(run.status) << c.term << " did not end";
        EXPECT_TRUE(ExitedWith(run.status, 0)) << DescribeExit(run.status);
        EXPECT_EQ(run.out, Report(c.mode, c.columns)) << c.term << " " << c.columns;
    }
    // COLUMNS=20 is a decoy: a report of 100 shows that the terminal's own size wins over the
    // variable.
    TerminalRun controlling = RunWithTerminal(100, {"COLUMNS=20"}, nullptr, TerminalAs::ControllingOnly);
    EXPECT_EQ(controlling.out, Report(3, 100)) << "the controlling terminal";
    TerminalRun onError = RunWithTerminal(40, {"COLUMNS=20"}, nullptr, TerminalAs::StandardError);
    EXPECT_EQ(onError.out, Report(1, 40)) << "standard error";
    // Checks the helper itself: 22 bytes up to the mode, 1 digit, 18 up to the width, 2 digits and
    // 12 after them make 55.
    EXPECT_EQ(55u, Report(3, 80).size());
}

TEST(Vidmode, WithoutTerminalTheWidthComesFromColumns)
{
    // Text, zero and a negative number all fall back to 80. Without a terminal the mode stays 3,
    // even for 40 columns with TERM=dumb, where a terminal would give 7.
    struct Case {
        std::vector<std::string> env;
        int columns;
    } cases[] = {{{}, 80}, {{"COLUMNS=132"}, 132}, {{"COLUMNS=abc"}, 80}, {{"COLUMNS=0"}, 80}, {{"COLUMNS=-5"}, 80},
                 {{"COLUMNS=40", "TERM=dumb"}, 40}};
    for (const Case& c : cases) {
        RunOptions options;
        options.program = VIDMODE_PATH;
        options.env = c.env;
        PipedRun run = RunPiped(options, "");
        ASSERT_TRUE(run.status) << run.error;
        EXPECT_TRUE(ExitedWith(run.status, 0)) << DescribeExit(run.status);
        EXPECT_EQ(run.out, Report(3, c.columns)) << (c.env.empty() ? "" : c.env[0]);
    }
}

// A report that does not go out fails: exit code 1 and why on standard
// error, whatever standard output is.
TEST(Vidmode, AFailedWriteEndsWith1AndSaysWhy)
{
    WorkDir dir;
    const std::string errPath = (dir.path / "err.txt").string();
    int ends[2];
    ASSERT_EQ(0, pipe(ends));
    // Closed before the first fork, so no child inherits a read end. With one still open, the
    // short report would fit in the pipe's buffer and the write would succeed.
    close(ends[0]);  // a reader that went away: no SIGPIPE death
    const struct {
        const char* what;
        // Called in the child to replace or close descriptor 1; false means the setup failed.
        std::function<bool()> output;
        const char* reason;
    } cases[] = {
        {"a full disk", [] { int full = open("/dev/full", O_WRONLY); return full >= 0 && dup2(full, 1) == 1; },
         "No space left on device"},
        {"a reader gone", [&] { return dup2(ends[1], 1) == 1; }, "Broken pipe"},
        {"closed", [] { return close(1) == 0; }, "Bad file descriptor"},
    };
    for (const auto& c : cases) {
        RunOptions options;
        options.program = VIDMODE_PATH;
        std::string error;
        pid_t pid = SpawnChild(options, [&] {
            int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int null = open("/dev/null", O_RDONLY);
            // The output step comes last: were descriptor 1 closed before the opens, one of them
            // would get that number and the program would not find it closed.
            return err >= 0 && null >= 0 && dup2(err, 2) == 2 && dup2(null, 0) == 0 && c.output();
        }, error);
        ASSERT_GT(pid, 0) << error;
        std::optional<ExitStatus> status = WaitForChild(pid, waitLimit);
        EXPECT_TRUE(ExitedWith(status, 1)) << c.what << ": " << DescribeExit(status);
        // Each start truncates the file, so it holds this case's message alone, and the comparison
        // allows nothing else on standard error.
        EXPECT_EQ(ReadFile(errPath), std::string("vidmode: standard output: ") + c.reason + "\n") << c.what;
    }
    // Kept open through the loop, because the child of the second case duplicates it as its
    // standard output.
    close(ends[1]);
}
}  // namespace
