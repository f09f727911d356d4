// orvinst --show and --set as an administrator's script runs them: one
// command line configures ORV.EXE, one prints what it holds.
#include <gtest/gtest.h>

#include "orvinst_fixture.h"
#include "piped_run.h"
#include "pty_session.h"
#include "work_dir.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

namespace {

namespace fs = std::filesystem;

class OrvinstCommands : public Orvinst {
protected:
    PipedRun Run(std::vector<std::string> args) {
        RunOptions options = Options();
        options.args = std::move(args);
        return RunPiped(options, "");
    }
};

TEST_F(OrvinstCommands, SetWritesBothFilesAndShowReadsThemBack) {
    PipedRun set = Run({"--set", "videoMode=0", "directoryMask=*.TXT", "mouseXSensitivity=-5"});
    EXPECT_TRUE(ExitedWith(set.status, 0)) << DescribeExit(set.status) << set.err;
    EXPECT_EQ("ORV.EXE  updated\n", set.out);
    EXPECT_EQ("", set.err);
    const std::string exe = ReadFile(ExePath());
    EXPECT_EQ(std::string({0, 5, '*', '.', 'T', 'X', 'T'}), exe.substr(blockAt, 7));
    EXPECT_EQ('\xFB', exe[blockAt + 25]);
    EXPECT_EQ(1, exe[blockAt + 30]) << "monoDisplay follows videoMode";

    PipedRun show = Run({"--show"});
    EXPECT_TRUE(ExitedWith(show.status, 0)) << DescribeExit(show.status) << show.err;
    const std::string settings = "videoMode=0\ndirectoryMask=*.TXT\nmenuBackground=0\n";
    EXPECT_EQ("[ORV.EXE]\n" + settings, show.out.substr(0, 10 + settings.size())) << show.out;
    EXPECT_NE(show.out.find("\n[ORVINST.DAT]\n" + settings), std::string::npos) << show.out;
    EXPECT_NE(show.out.find("\nmouseXSensitivity=-5\nmouseYSensitivity=20\n"), std::string::npos) << show.out;
    EXPECT_EQ("", show.err);
}

// orvinst --set $(orvinst --show=FILE | grep =) makes another directory's
// files the same.
TEST_F(OrvinstCommands, ShowOutputIsSetInput) {
    PipedRun first = Run({"--set", "videoMode=EGA", "directoryMask=DOC?.*", "menuColor=4", "editorBorder=15",
                          "mouseCheck=0", "mouseYSensitivity=-9", "snowCheck=1", "keyRepeatRate=31",
                          "keyRepeatDelay=3", "autoDetectRows=0"});
    ASSERT_TRUE(ExitedWith(first.status, 0)) << DescribeExit(first.status) << first.err;

    WorkDir other;
    CopyExample(other, "ORV.EXE");
    std::string exe = ReadFile(other.path / "ORV.EXE");
    exe.replace(blockAt, blockSize, std::string(blockSize, '\xAA'));
    WriteFile(other.path / "ORV.EXE", exe);
    RunOptions shell = ProgramIn("/bin/sh", other.path.string());
    const std::string orvinst = ORVINST_PATH;
    shell.args = {"-c", "'" + orvinst + "' --set $('" + orvinst + "' --show='" + SettingsPath().string() + "' | grep =)"};
    PipedRun again = RunPiped(shell, "");
    EXPECT_TRUE(ExitedWith(again.status, 0)) << DescribeExit(again.status) << again.err;
    EXPECT_EQ("ORV.EXE  updated\n", again.out);
    EXPECT_EQ(ReadFile(other.path / "ORVINST.DAT"), ReadFile(SettingsPath()));
    EXPECT_EQ(ReadFile(other.path / "ORV.EXE"), ReadFile(ExePath()));
}

TEST_F(OrvinstCommands, RefusalsAndFailuresWithTheirExitStatus) {
    const struct {
        std::vector<std::string> args;
        int code;
        std::string out, err;
    } cases[] = {
        {{"--set", "menuColor=9"}, 2, "", "orvinst: menuColor=9: allowed 1 to 5, or a colour name from Blue to Magenta\n"},
        {{"--set", "colour=9"}, 2, "", "orvinst: colour=9: no such setting (the names are those of orvinst --show)\n"},
        {{"--show", "ORV.EXE"}, 2, "", "orvinst: --show takes no other argument (see --help)\n"},
        {{"--show="}, 2, "", "orvinst: --show= needs a file name (see --help)\n"},
        {{"--show=NONE.DAT"}, 1, "", "orvinst: NONE.DAT: No such file or directory\n"},
        {{"--show=ORV.EXE", "x"}, 2, "", "orvinst: --show takes no other argument (see --help)\n"},
    };
    for (const auto& c : cases) {
        PipedRun run = Run(c.args);
        EXPECT_TRUE(ExitedWith(run.status, c.code)) << c.args[0] << " " << DescribeExit(run.status) << run.err;
        EXPECT_EQ(c.out, run.out) << c.args[0];
        EXPECT_EQ(c.err, run.err) << c.args[0];
        ExpectUntouched();
    }
    fs::remove(ExePath());
    PipedRun missing = Run({"--set"});
    EXPECT_TRUE(ExitedWith(missing.status, 1)) << DescribeExit(missing.status);
    EXPECT_EQ("ORV.EXE not found in current directory\n", missing.out);
    EXPECT_EQ("orvinst: ORV.EXE: No such file or directory\n", missing.err);
    EXPECT_FALSE(fs::exists(ExePath()));
    ExpectDefaultSettings(ReadFile(SettingsPath()));
    fs::remove(SettingsPath());
    PipedRun neither = Run({"--show"});
    EXPECT_TRUE(ExitedWith(neither.status, 1)) << DescribeExit(neither.status);
    EXPECT_EQ("", neither.out);
    EXPECT_EQ("orvinst: ORV.EXE: No such file or directory\norvinst: ORVINST.DAT: No such file or directory\n",
              neither.err);
}

TEST_F(OrvinstCommands, AShowThatCannotBeWrittenEndsWith1) {
    RunOptions options = Options();
    options.args = {"--show=ORV.EXE"};
    const std::string errPath = (dir.path / "stderr.txt").string();
    auto connect = [&] {
        int full = open("/dev/full", O_WRONLY);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        return full >= 0 && err >= 0 && dup2(full, 1) == 1 && dup2(err, 2) == 2;
    };
    std::string error;
    pid_t pid = SpawnChild(options, connect, error);
    ASSERT_GT(pid, 0) << error;
    const std::optional<ExitStatus> status = WaitForChild(pid, waitLimit);
    EXPECT_TRUE(ExitedWith(status, 1)) << DescribeExit(status);
    EXPECT_EQ("orvinst: standard output: No space left on device\n", ReadFile(errPath));
}

// In a terminal --set draws no screen: the outcome is a line of text and the
// terminal keeps its modes.
TEST_F(OrvinstCommands, InATerminalSetPrintsOnlyItsOutcome) {
    RunOptions options = Options();
    options.args = {"--set", "keyRepeatRate=5"};
    PtySession session;
    std::string error;
    ASSERT_TRUE(StartSession(session, options, error)) << error;
    ASSERT_TRUE(WaitForExit(session));
    EXPECT_TRUE(ExitedWith(session.exitStatus, 0)) << DescribeExit(session.exitStatus);
    EXPECT_EQ("ORV.EXE  updated", RowText(session, 1)) << ScreenText(session);
    EXPECT_EQ("", RowText(session, 2)) << ScreenText(session);
    EXPECT_TRUE(SameModes(ModesNow(session), session.modesBefore));
    EXPECT_TRUE(PenIsDefault(session));
    EXPECT_EQ(5, ReadFile(ExePath())[blockAt + 31]);
}

}  // namespace
