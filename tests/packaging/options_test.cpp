// --help and --version answer before anything else starts: no file is
// touched, the terminal keeps its modes, and every other argument is ignored.
#include <gtest/gtest.h>

#include "programs.h"

#include "pty_session.h"
#include "work_dir.h"

#include <filesystem>
#include <map>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Every file of the directory with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    // The iterator covers the top level only and in no fixed order; the map sorts by name, so two
    // snapshots of an unchanged directory compare equal.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = ReadFile(entry.path());
    return files;
}

// A directory in which a program that really started would leave its mark:
// glimprint creates LPT1.PRN, orvinst reads its files and waits for a key.
void FillWithUserFiles(const WorkDir& dir) {
    // The 40 zero bytes are added as a counted string, because a literal turned into std::string
    // ends at its first NUL.
    WriteFile(dir.path / "ORV.EXE", std::string("MZ..OrvConfigure") + std::string(40, '\0'));
    WriteFile(dir.path / "ORVINST.DAT", std::string(32, '\1'));
    WriteFile(dir.path / "GLIM.KEY", "Reset\r\n");
}

class StandardOptions : public testing::TestWithParam<Program> {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so no test tries to
        // start a program with an empty path.
        if (GetParam().path.empty()) GTEST_SKIP() << GetParam().name << " is not built";
        options.program = GetParam().path;
        options.cwd = dir.path;
        FillWithUserFiles(dir);
        // Taken after the files are written, so a file that the program adds, removes or changes
        // shows as a difference from this map.
        before = Snapshot(dir.path);
    }

    WorkDir dir;
    RunOptions options;
    std::map<std::string, std::string> before;
};

TEST_P(StandardOptions, HelpPrintsUsageFilesAndEnvironment) {
    options.args = {"--help"};
    PipedRun run = RunPiped(options, "");
    ASSERT_TRUE(ExitedWith(run.status, 0)) << DescribeExit(run.status) << run.error << run.err;
    std::string usage = "Usage: " + std::string(GetParam().name) + " " + std::string(GetParam().synopsis) + "\n";
    // Only the start is compared: for vidmode the output must begin with "Usage: vidmode [--help |
    // --version]" and a newline. substr clamps its length, so output that is too short fails the
    // comparison and does not throw.
    EXPECT_EQ(usage, run.out.substr(0, usage.size()));
    for (std::string_view word : GetParam().mentions)
        EXPECT_NE(run.out.find(word), std::string::npos) << word << " missing in\n" << run.out;
    EXPECT_EQ(std::string::npos, run.out.find('\r'));
    EXPECT_EQ("", run.err);
    EXPECT_EQ(before, Snapshot(dir.path));
}

TEST_P(StandardOptions, TheFirstOfTheTwoWinsAndOtherArgumentsAreIgnored) {
    struct Case {
        std::vector<std::string> args;
        bool help;
    };
    // The second row expects the version because --version stands before --help, and "extra" does
    // not count; the third has the two in the other order.
    const Case cases[] = {
        {{"--version"}, false},
        {{"extra", "--version", "--help"}, false},
        {{"-x", "--help", "--version"}, true},
    };
    for (const Case& c : cases) {
        options.args = c.args;
        PipedRun run = RunPiped(options, "");
        ASSERT_TRUE(ExitedWith(run.status, 0)) << DescribeExit(run.status) << run.error;
        // rfind from position 0 can match only at the very start, so it gives 0 for a prefix and
        // npos for anything else.
        if (c.help)
            EXPECT_EQ(0u, run.out.rfind("Usage: ", 0)) << run.out;
        else
            EXPECT_EQ(run.out, VersionLine(GetParam().name));
        EXPECT_EQ("", run.err);
    }
    EXPECT_EQ(before, Snapshot(dir.path));
}

TEST_P(StandardOptions, InATerminalTheModesAndTheScreenStayAsTheyWere) {
    options.args = {"--version"};
    PtySession session;
    std::string error;
    ASSERT_TRUE(StartSession(session, options, error)) << error;
    // Status, modes and screen are read after the program has ended, so they show what it leaves
    // behind and not a moment in between.
    ASSERT_TRUE(WaitForExit(session));
    EXPECT_TRUE(ExitedWith(session.exitStatus, 0)) << DescribeExit(session.exitStatus);
    EXPECT_TRUE(SameModes(ModesNow(session), session.modesBefore));
    std::string version = VersionLine(GetParam().name);
    EXPECT_EQ(version, RowText(session, 1) + "\n");
    EXPECT_EQ("", RowText(session, 2)) << ScreenText(session);
    EXPECT_TRUE(session.cursor.visible);
    EXPECT_TRUE(PenIsDefault(session));
    EXPECT_EQ(before, Snapshot(dir.path));
}

TEST_P(StandardOptions, AFailedWriteIsReportedWithExitCode1) {
    options.args = {"--help"};
    const std::string errPath = (dir.path / "stderr.txt").string();
    auto connect = [&] {
        // Writes to /dev/full fail with ENOSPC, which makes the help text impossible to deliver.
        // Standard error goes to a file instead, inside the work directory, so this test cannot
        // compare the directory with the earlier snapshot.
        int full = open("/dev/full", O_WRONLY);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int none = open("/dev/null", O_RDONLY);
        return full >= 0 && err >= 0 && none >= 0 && dup2(none, 0) == 0 && dup2(full, 1) == 1 &&
               dup2(err, 2) == 2;
    };
    std::string error;
    pid_t pid = SpawnChild(options, connect, error);
    // A pid of 0 or -1 must not reach waitpid, which would then wait for other children of this
    // process.
    ASSERT_GT(pid, 0) << error;
    int status = 0;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    EXPECT_TRUE(ExitedWith(ExitFromWaitStatus(status), 1)) << DescribeExit(ExitFromWaitStatus(status));
    EXPECT_EQ(ReadFile(errPath), std::string(GetParam().name) + ": write error\n");
}

// ProgramName supplies the last part of each test's name, as in
// Programs/StandardOptions.AFailedWriteIsReportedWithExitCode1/vidmode; GoogleTest needs these to
// be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Programs, StandardOptions, testing::ValuesIn(programs), ProgramName);

}  // namespace
