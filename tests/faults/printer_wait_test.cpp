// glimprint in a terminal with a printer that takes nothing: a FIFO without
// a reader, a command that reads nothing. The console lines are shown
// while it waits, and Ctrl-C or a terminating signal ends the wait with
// the terminal restored.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "piped_run.h"
#include "tests/faults/terminal.h"

namespace {
struct PrinterWait {
    const char* what;
    const char* lpt1;  // "@" stands for a FIFO in the directory
    int lines;         // of the key file; a long one fills a pipe
    int waitRow;       // the last console line shown while it waits
    const char* waitText;
    bool byKey;        // Ctrl-C typed, else SIGTERM sent
};

void PrintTo(const PrinterWait& w, std::ostream* os) { *os << w.what; }

const PrinterWait waits[] = {
    {"AFifoWithoutReaderAndCtrlC", "@", 3, 2, "OPEN", true},
    {"AFifoWithoutReaderAndSigterm", "@", 3, 2, "OPEN", false},
    {"ACommandThatReadsNothingAndCtrlC", "|sleep 20", 4000, 3, "Printing ...", true},
};

class GlimprintPrinterWait : public testing::TestWithParam<PrinterWait> {
protected:
    WorkDir dir;
    PtySession session;
};

TEST_P(GlimprintPrinterWait, ShowsTheConsoleLinesAndEndsOnTheBreakKey)
{
    const PrinterWait& w = GetParam();
    std::string keyFile;
    for (int i = 0; i < w.lines; ++i) keyFile += "A line of text that is printed framed by codes " + std::to_string(i) + "\r\n";
    WriteFile(dir.path / "GLIM.KEY", keyFile);
    std::string lpt1 = w.lpt1;
    if (lpt1 == "@") {
        lpt1 = (dir.path / "printer").string();
        ASSERT_EQ(0, mkfifo(lpt1.c_str(), 0644));
    }
    RunOptions options = GlimprintIn(dir);
    options.env.push_back("LPT1=" + lpt1);
    std::string why;
    ASSERT_TRUE(StartSession(session, options, why)) << why;
    ASSERT_TRUE(WaitUntil(session, [&] {
        return RowContains(session, 1, "* Print File: GLIM.KEY") && RowContains(session, w.waitRow, w.waitText);
    })) << ScreenText(session);
    ASSERT_FALSE(session.exitStatus) << "it waits for the printer: " << DescribeExit(session.exitStatus);

    if (w.byKey)
        SendKeys(session, "\x03");
    else
        kill(session.pid, SIGTERM);
    ASSERT_TRUE(WaitForExit(session)) << "the wait did not end\n" << ScreenText(session);
    const std::optional<ExitStatus>& status = session.exitStatus;
    if (w.byKey) {
        EXPECT_TRUE(ExitedWith(status, 255)) << DescribeExit(status);
        EXPECT_NE(ScreenText(session).find("^C"), std::string::npos) << ScreenText(session);
    } else {
        EXPECT_TRUE(ExitedWith(status, 128 + SIGTERM) || (!status->exited && status->signal == SIGTERM))
            << DescribeExit(status);
    }
    EXPECT_EQ("", UnrestoredTerminal(session));
    if (std::string(w.lpt1) == "@") {
        EXPECT_TRUE(fs::is_fifo(lpt1));
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, GlimprintPrinterWait, testing::ValuesIn(waits),
                         [](const testing::TestParamInfo<PrinterWait>& info) { return std::string(info.param.what); });

// The reader that comes while the program waits gets the listing whole,
// as a file would.
TEST(GlimprintFifo, GetsTheListingOnceAReaderComes)
{
    WorkDir dir;
    CopyExample(dir, "GLIM.KEY");
    ASSERT_TRUE(ExitedWith(RunPiped(GlimprintIn(dir), "").status, 0));
    const std::string listing = ReadFile(dir.path / "LPT1.PRN");
    const fs::path fifo = dir.path / "printer";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0644));
    RunOptions options = GlimprintIn(dir);
    options.env.push_back("LPT1=" + fifo.string());
    PtySession session;
    std::string why;
    ASSERT_TRUE(StartSession(session, options, why)) << why;
    ASSERT_TRUE(WaitForText(session, 2, "OPEN")) << ScreenText(session);
    ASSERT_FALSE(session.exitStatus) << DescribeExit(session.exitStatus);

    // The program tries again for a reader every few milliseconds.
    const int fd = open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::string got;
    char chunk[4096];
    pollfd in{fd, POLLIN, 0};
    while (poll(&in, 1, int(waitLimit.count())) == 1) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0) break;
        got.append(chunk, std::size_t(n));
    }
    close(fd);
    ASSERT_TRUE(WaitForExit(session)) << ScreenText(session);
    EXPECT_TRUE(ExitedWith(session.exitStatus, 0)) << DescribeExit(session.exitStatus);
    EXPECT_EQ(listing, got);
    EXPECT_TRUE(RowContains(session, 3, "Printing ...")) << ScreenText(session);
    EXPECT_EQ("", UnrestoredTerminal(session));
}
}  // namespace
