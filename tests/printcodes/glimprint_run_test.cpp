// The real glimprint without a terminal, with LPT1 sent to files, commands
// and devices.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "keyfile.h"
#include "piped_run.h"
#include "work_dir.h"

namespace {
class GlimprintRun : public testing::Test {
protected:
    void SetUp() override { CopyExample(dir, "GLIM.KEY"); }

    // Gives the program an empty standard input; a run that outlasts the timeout is seen by the
    // tests as one without a status.
    PipedRun Run(std::vector<std::string> env, milliseconds timeout = waitLimit)
    {
        RunOptions options;
        options.program = GLIMPRINT_PATH;
        options.cwd = dir.path;
        options.env = std::move(env);
        return RunPiped(options, "", timeout);
    }
    std::string Listing(const char* name) { return ReadFile(dir.path / name); }

    WorkDir dir;
};

TEST_F(GlimprintRun, ListsTheSampleIntoLpt1Prn)
{
    PipedRun run = Run({});
    ASSERT_TRUE(run.status) << run.error;
    EXPECT_TRUE(ExitedWith(run.status, 0)) << DescribeExit(run.status) << run.err;
    EXPECT_EQ("* Print File: GLIM.KEY\nOPEN\nPrinting ...\n", run.out);
    EXPECT_EQ("", run.err);
    std::string listing = Listing("LPT1.PRN");
    // Entries 14 and 3 of the sample, then the header around 15 and 13.
    EXPECT_EQ(std::string("\x1b@\r\n\x0e\x1bP   GLIMPRINT Code File: \x1b-\x01", 30), listing.substr(0, 30));
    EXPECT_NE(listing.find("     1 Italic off"), std::string::npos);
    // A line that is no entry is framed by the codes of entries 2 and 1, here italic on and off.
    // The literals are split because the 4 or 5 would otherwise be read into the hex escape.
    EXPECT_NE(listing.find("\x1b" "4GLIM.KEY  -  print codes for Orvilline\x1b" "5\r\n"), std::string::npos);
    EXPECT_EQ("\x0c\r\n", listing.substr(listing.size() - 3));
}

TEST_F(GlimprintRun, Lpt1NamesAFileOrACommand)
{
    PipedRun toFile = Run({"LPT1=" + (dir.path / "direct.prn").string()});
    ASSERT_TRUE(ExitedWith(toFile.status, 0)) << DescribeExit(toFile.status) << toFile.err;
    // A leading | makes the rest a shell command that reads the listing. It runs in the program's
    // directory, so piped.prn lands next to direct.prn and the two can be compared byte for byte.
    PipedRun toCommand = Run({"LPT1=|cat >piped.prn"});
    ASSERT_TRUE(ExitedWith(toCommand.status, 0)) << DescribeExit(toCommand.status) << toCommand.err;
    EXPECT_EQ(Listing("piped.prn"), Listing("direct.prn"));
    EXPECT_EQ("\x1b@\r\n", Listing("direct.prn").substr(0, 4));
    EXPECT_FALSE(std::filesystem::exists(dir.path / "LPT1.PRN"));
}

TEST_F(GlimprintRun, PrinterFaultsEndWithTheirCode)
{
    // Enough lines that a command that stops reading cannot take them all.
    std::vector<std::string> lines(200000, std::string(70, 'x'));
    // No line has a digit in column 40, so none counts as an entry and the listing does not stop
    // at the hundredth. At 72 bytes or more a line it comes to over 14 MB, far more than a pipe
    // holds.
    WriteFile(dir.path / "GLIM.KEY", KeyFileText(lines));
    struct Case {
        const char* lpt1;
        int code;
        // Compared as a prefix of the error output. For "exit 0" it breaks off after "Print",
        // since the routine that meets the closed pipe depends on how soon the command ends.
        const char* report;
    } cases[] = {
        {"LPT1=/dev/full", 101, "Runtime error 101 at PrintCodeFile.\r\n"},
        {"LPT1=|exit 0", 160, "Runtime error 160 at Print"},
        {"LPT1=|head -c 1000 >/dev/null", 160, "Runtime error 160 at PrintListing.\r\n"},
        {"LPT1=/nonexistent/lpt", 3, "Runtime error 003 at OpenPrinter.\r\n"},
    };
    for (const Case& c : cases) {
        PipedRun run = Run({c.lpt1});
        ASSERT_TRUE(run.status) << c.lpt1 << " did not end " << run.error;
        EXPECT_TRUE(ExitedWith(run.status, c.code)) << c.lpt1 << ": " << DescribeExit(run.status);
        EXPECT_EQ(c.report, run.err.substr(0, std::string_view(c.report).size())) << c.lpt1;
    }
}

// Nothing printed is a failure a script can see; the console text stays.
TEST_F(GlimprintRun, MissingKeyFileEndsWith1)
{
    std::filesystem::remove(dir.path / "GLIM.KEY");
    // The key file is also looked for along PATH, so the directories given here must not hold one.
    PipedRun run = Run({"PATH=/usr/bin:/bin"});
    EXPECT_TRUE(ExitedWith(run.status, 1)) << DescribeExit(run.status);
    EXPECT_EQ("* Print File: GLIM.KEY\nOPEN\nCan''t find GLIM.KEY\n", run.out);
    EXPECT_EQ("glimprint: GLIM.KEY: No such file or directory\n", run.err);
    EXPECT_EQ("", Listing("LPT1.PRN"));
}
}  // namespace

namespace {
TEST_F(GlimprintRun, TerminatingSignalEndsALongListingIntoAFile)
{
    std::vector<std::string> lines(400000, std::string(70, 'x'));
    WriteFile(dir.path / "GLIM.KEY", KeyFileText(lines));
    RunOptions options = ProgramIn(GLIMPRINT_PATH, dir.path);
    std::string error;
    pid_t pid = SpawnChild(options, [] {
        // Runs in the child before the program starts. dup2 returns the new descriptor, hence the
        // comparison with 0 and 1; standard error is left as it is.
        int null = open("/dev/null", O_RDWR);
        return null >= 0 && dup2(null, 0) == 0 && dup2(null, 1) == 1;
    }, error);
    ASSERT_GT(pid, 0) << error;
    // Wait until the listing is under way, then ask the program to stop.
    auto listed = [&] {
        std::error_code ignored;
        // Without the file this gives the largest uintmax_t, not 0. The loop below tests for that
        // value first, or a missing file would pass for a listing of more than 1000 bytes.
        return std::filesystem::file_size(dir.path / "LPT1.PRN", ignored);
    };
    auto deadline = std::chrono::steady_clock::now() + waitLimit;
    while (listed() == static_cast<std::uintmax_t>(-1) || listed() < 1000) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the listing did not start";
        usleep(1000);
    }
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    // The program has to die of the signal itself; an ordinary exit with some code does not pass.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    // A line is at least its 70 characters and CR LF, 72 bytes, so a complete listing could not be
    // below 28,800,000.
    EXPECT_LT(listed(), 400000u * 72) << "the whole file was listed before the signal took effect";
}
}  // namespace
