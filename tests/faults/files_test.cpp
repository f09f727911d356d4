// orvinst answering Y at once while ORV.EXE or ORVINST.DAT cannot be used:
// read-only, missing, a directory, a FIFO or a device of that name, on a
// full file system or past a file-size limit. A file not written ends the
// run with 1 and a line on standard error that names it and says why.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "faults.h"
#include "piped_run.h"

namespace {
const std::string notFound = "ORV.EXE not found in current directory";
const std::string updated = "ORV.EXE  updated";

// A whole record that asks for MONO: loaded, it would show in the block.
std::string MonoRecord()
{
    std::string r = {0, 7};
    r += "A:*.TXT";
    r += std::string(5, '\0');
    r += {1, 7, 0, 6, 0, 8, 2, 6, 11, 12, 1, 15, 20, 0, 1, 2, 1, 1};
    return r;
}

class OrvinstFileFaults : public testing::Test {
protected:
    fs::path Exe(const fs::path& in) const { return in / "ORV.EXE"; }
    fs::path Settings(const fs::path& in) const { return in / "ORVINST.DAT"; }

    // Esc, then Y: the patch and the save both run. Each file not written
    // gives the line "orvinst: <file>: <why>" on standard error, and the
    // run ends with 1.
    PipedRun Configure(const fs::path& in, const std::vector<std::string>& failures, const RunOptions* how = nullptr)
    {
        PipedRun run = RunPiped(how ? *how : ProgramIn(ORVINST_PATH, in), "\x1bY");
        EXPECT_TRUE(ExitedWith(run.status, failures.empty() ? 0 : 1))
            << DescribeExit(run.status) << "\n" << run.out << run.err;
        std::string lines;
        for (const std::string& f : failures) lines += "orvinst: " + f + "\n";
        EXPECT_EQ(lines, run.err);
        return run;
    }

    // The video mode byte of the patched block: 3 for the defaults, 0 for MonoRecord.
    char PatchedMode(const fs::path& in) const { return ReadFile(Exe(in)).at(SampleBlockAt()); }

    WorkDir dir;
};

TEST_F(OrvinstFileFaults, ReadOnlyExecutableIsReportedAndKept)
{
    WriteFile(Exe(dir.path), SampleExecutable());
    fs::permissions(Exe(dir.path), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const EntryState before = StateOf(dir.path).at("ORV.EXE");
    // The console keeps its words; standard error says the truth.
    EXPECT_NE(Configure(dir.path, {"ORV.EXE: Read-only file"}).out.find(notFound), std::string::npos);
    EXPECT_EQ(before, StateOf(dir.path).at("ORV.EXE"));
    EXPECT_EQ(32u, ReadFile(Settings(dir.path)).size()) << "the settings are saved whatever the patch did";
}

TEST_F(OrvinstFileFaults, MissingExecutableIsReportedAndNotMade)
{
    EXPECT_NE(Configure(dir.path, {"ORV.EXE: No such file or directory"}).out.find(notFound), std::string::npos);
    EXPECT_FALSE(fs::exists(Exe(dir.path)));
    EXPECT_EQ(32u, ReadFile(Settings(dir.path)).size());
}

TEST_F(OrvinstFileFaults, DirectoryNamedExecutableIsReportedAndKept)
{
    fs::create_directory(Exe(dir.path));
    EXPECT_NE(Configure(dir.path, {"ORV.EXE: Is a directory"}).out.find(notFound), std::string::npos);
    EXPECT_TRUE(fs::is_directory(Exe(dir.path)));
    EXPECT_TRUE(fs::is_empty(Exe(dir.path)));
    EXPECT_EQ(32u, ReadFile(Settings(dir.path)).size());
}

TEST_F(OrvinstFileFaults, ReadOnlySettingsAreNeitherLoadedNorReplaced)
{
    WriteFile(Exe(dir.path), SampleExecutable());
    WriteFile(Settings(dir.path), MonoRecord());
    fs::permissions(Settings(dir.path), fs::perms::owner_read);
    const EntryState before = StateOf(dir.path).at("ORVINST.DAT");
    EXPECT_NE(Configure(dir.path, {"ORVINST.DAT: Read-only file"}).out.find(updated), std::string::npos);
    EXPECT_EQ(3, PatchedMode(dir.path)) << "the defaults, not the file's MONO";
    EXPECT_EQ(before, StateOf(dir.path).at("ORVINST.DAT"));
}

TEST_F(OrvinstFileFaults, DirectoryNamedSettingsIsIgnoredAndKept)
{
    WriteFile(Exe(dir.path), SampleExecutable());
    fs::create_directory(Settings(dir.path));
    EXPECT_NE(Configure(dir.path, {"ORVINST.DAT: Is a directory"}).out.find(updated), std::string::npos);
    EXPECT_EQ(3, PatchedMode(dir.path));
    EXPECT_TRUE(fs::is_directory(Settings(dir.path)));
    EXPECT_TRUE(fs::is_empty(Settings(dir.path)));
}

// The patch rewrites ORV.EXE in place and needs no room; the new settings
// file finds none and is not made at all.
TEST_F(OrvinstFileFaults, FullFileSystemStillPatchesAndMakesNoSettingsFile)
{
    SmallFileSystem full(dir.path / "full");
    if (!full.mounted) GTEST_SKIP() << full.whyNot;
    WriteFile(Exe(full.path), SampleExecutable());
    full.Fill();
    EXPECT_NE(Configure(full.path, {"ORVINST.DAT: No space left on device"}).out.find(updated), std::string::npos);
    const std::string exe = ReadFile(Exe(full.path)), before = SampleExecutable();
    ASSERT_EQ(exe.size(), before.size());
    EXPECT_EQ(exe.substr(0, SampleBlockAt()), before.substr(0, SampleBlockAt()));
    EXPECT_EQ(3, exe.at(SampleBlockAt()));
    EXPECT_EQ(exe.substr(SampleBlockAt() + BlockSize), before.substr(SampleBlockAt() + BlockSize));
    const DirectoryState after = StateOf(full.path);
    EXPECT_EQ(2u, after.size()) << "ORV.EXE and the filler, nothing beside them";
    EXPECT_FALSE(after.contains("ORVINST.DAT"));
}

// The saved settings survive a save that finds no room, byte for byte: on
// a full file system, and past a file-size limit (which needs no mount).
TEST_F(OrvinstFileFaults, AFullDiskDuringTheSaveLeavesTheSettingsAsTheyWere)
{
    const auto expectKept = [&](const fs::path& in, const RunOptions& how, const std::vector<std::string>& why) {
        const EntryState before = StateOf(in).at("ORVINST.DAT");
        Configure(in, why, &how);
        EXPECT_EQ(before, StateOf(in).at("ORVINST.DAT"));
        for (const auto& [name, entry] : StateOf(in))
            EXPECT_TRUE(name == "ORV.EXE" || name == "ORVINST.DAT" || name == "FILLER") << name << " left beside them";
    };
    // Below the record's 32 bytes; ORV.EXE is missing, so that only the save writes.
    const fs::path limitedDir = dir.path / "limited";
    fs::create_directory(limitedDir);
    WriteFile(Settings(limitedDir), MonoRecord());
    chmod(Settings(limitedDir).c_str(), 0640);
    RunOptions limited = ProgramIn("/usr/bin/prlimit", limitedDir);
    limited.args = {"--fsize=31", ORVINST_PATH};
    expectKept(limitedDir, limited, {"ORV.EXE: No such file or directory", "ORVINST.DAT: File too large"});

    SmallFileSystem full(dir.path / "full");
    if (!full.mounted) GTEST_SKIP() << full.whyNot;
    WriteFile(Exe(full.path), SampleExecutable());
    WriteFile(Settings(full.path), MonoRecord());
    chmod(Settings(full.path).c_str(), 0640);
    full.Fill();
    expectKept(full.path, ProgramIn(ORVINST_PATH, full.path), {"ORVINST.DAT: No space left on device"});
    EXPECT_EQ(0, PatchedMode(full.path)) << "the file's MONO was loaded and patched";
}

// orvinst run as an ordinary user (nobody), who may write the files given
// to all but not the directory of root's they are in.
RunOptions AsOrdinaryUser(const fs::path& in)
{
    RunOptions how = ProgramIn("/usr/bin/setpriv", in);
    how.args = {"--reuid=65534", "--regid=65534", "--clear-groups", ORVINST_PATH};
    return how;
}

// Where no new settings file can be made beside the old one, or a new one
// would leave its other names behind, the old one is rewritten in place, as
// an editor would; the read-only rule still comes first, and a symbolic
// link still leads to its file. The old file is longer than a record, so
// that a rewrite shows.
TEST_F(OrvinstFileFaults, SettingsThatCannotBeReplacedAreRewrittenInPlace)
{
    if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "no setpriv (Debian package util-linux)";
    if (geteuid() != 0) GTEST_SKIP() << "only root may run orvinst as another user";
    const std::string old = MonoRecord() + "more";
    const struct {
        const char* what;
        bool ordinaryUser;
        const char* settings;  // the name the settings are written to
        fs::perms perms;
        const char* failure;   // empty: saved
    } cases[] = {
        {"a directory the user may not write", true, "ORVINST.DAT", fs::perms(0666), ""},
        {"a hard link", false, "ORVINST.DAT", fs::perms::owner_read | fs::perms::owner_write, ""},
        {"a symbolic link in such a directory", true, "REAL.DAT", fs::perms(0666), ""},
        {"a read-only file", true, "ORVINST.DAT", fs::perms(0444), "ORVINST.DAT: Read-only file"},
        {"a file the user may not write", true, "ORVINST.DAT", fs::perms(0644), "ORVINST.DAT: Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path in = dir.path / "locked";
        fs::remove_all(in);
        fs::create_directory(in);
        fs::permissions(dir.path, fs::perms(0755));
        fs::permissions(in, fs::perms(0755));
        WriteFile(Exe(in), SampleExecutable());
        fs::permissions(Exe(in), fs::perms(0666));
        WriteFile(in / c.settings, old);
        fs::permissions(in / c.settings, c.perms);
        if (std::string(c.settings) != "ORVINST.DAT") fs::create_symlink(c.settings, Settings(in));
        if (!c.ordinaryUser) fs::create_hard_link(Settings(in), in / "OTHER.DAT");
        struct stat before;
        ASSERT_EQ(0, stat(Settings(in).c_str(), &before));
        const DirectoryState entries = StateOf(in);
        const RunOptions how = c.ordinaryUser ? AsOrdinaryUser(in) : ProgramIn(ORVINST_PATH, in);
        Configure(in, *c.failure ? std::vector<std::string>{c.failure} : std::vector<std::string>{}, &how);
        const DirectoryState after = StateOf(in);
        EXPECT_EQ(after.size(), entries.size()) << "nothing left beside them";
        for (const auto& [name, entry] : entries) {
            if (name == "ORV.EXE" || entry.type != fs::file_type::regular) continue;
            EXPECT_EQ(after.at(name).bytes, *c.failure ? old : MonoRecord()) << name;
            EXPECT_EQ(after.at(name).perms, entry.perms) << name;
        }
        if (std::string(c.settings) != "ORVINST.DAT") {
            EXPECT_TRUE(fs::is_symlink(Settings(in)));
        }
        struct stat now;
        ASSERT_EQ(0, stat(Settings(in).c_str(), &now));
        EXPECT_EQ(before.st_ino, now.st_ino) << "the same file, not a new one";
        EXPECT_EQ(PatchedMode(in), *c.failure ? 3 : 0) << "the file's MONO was loaded when it could be";
    }
}

// What a program does to the files, as strace sees it: "NAME write BYTES"
// (the bytes as the write took them, whichever call it was), "NAME sync",
// "NAME cut".
std::vector<std::string> WritesTo(const std::vector<fs::path>& files, RunOptions how, const fs::path& log)
{
    std::vector<std::string> args = {"-f", "-qq", "-y", "-e", "signal=none", "-o", log.string(),
                                     "-e", "trace=write,pwrite64,writev,pwritev,pwritev2,fsync,fdatasync,ftruncate"};
    for (const fs::path& f : files) args.insert(args.end(), {"-P", f.string()});
    args.push_back(how.program);
    args.insert(args.end(), how.args.begin(), how.args.end());
    how.program = "/usr/bin/strace";
    how.args = args;
    how.env.push_back("ASAN_OPTIONS=detect_leaks=0");  // the leak check cannot run under a tracer
    PipedRun run = RunPiped(how, "\x1bY");
    EXPECT_TRUE(ExitedWith(run.status, 0)) << DescribeExit(run.status) << run.err;
    std::vector<std::string> calls;
    std::istringstream lines(ReadFile(log));
    for (std::string line; std::getline(lines, line);) {
        // "PID call(FD</path/NAME>, ...) = RESULT"
        const std::size_t open = line.find('('), path = line.find('<', open), end = line.find('>', path);
        const std::size_t result = line.rfind(" = ");
        if (open == std::string::npos || path == std::string::npos || end == std::string::npos || result == std::string::npos)
            continue;
        const std::size_t from = line.find_first_not_of(' ', line.find(' '));
        const std::string call = line.substr(from, open - from);
        const std::string name = fs::path(line.substr(path + 1, end - path - 1)).filename().string();
        if (call.find("write") != std::string::npos)
            calls.push_back(name + " write " + line.substr(result + 3));
        else
            calls.push_back(name + (call == "ftruncate" ? " cut" : " sync"));
    }
    return calls;
}

// The patch writes the block's 34 bytes alone, in one write, and syncs
// them; a settings file rewritten in place gets its 32 bytes in one write,
// is cut there and synced. Nothing else of either file is written.
TEST_F(OrvinstFileFaults, ThePatchAndAnInPlaceSaveWriteTheirBytesAlone)
{
    if (!fs::exists("/usr/bin/strace")) GTEST_SKIP() << "no strace (Debian package strace)";
    std::string exe = SampleExecutable();
    exe += std::string(100000, '\x55');  // far more than the window after the block
    WriteFile(Exe(dir.path), exe);
    WriteFile(Settings(dir.path), MonoRecord() + "more");
    fs::create_hard_link(Settings(dir.path), dir.path / "OTHER.DAT");
    const std::vector<std::string> calls =
        WritesTo({Exe(dir.path), Settings(dir.path)}, ProgramIn(ORVINST_PATH, dir.path), dir.path / "strace.log");
    const std::vector<std::string> expected = {"ORV.EXE write 34", "ORV.EXE sync", "ORVINST.DAT write 32",
                                               "ORVINST.DAT cut", "ORVINST.DAT sync"};
    EXPECT_EQ(expected, calls);
}

// The screen text of plain mode is all a user gets to see: lost on a full
// disk, the run ends with 1 and says so, after both files were written.
TEST_F(OrvinstFileFaults, ScreenTextLostOnAFullDiskEndsWith1)
{
    WriteFile(Exe(dir.path), SampleExecutable());
    WriteFile(dir.path / "keys", "\x1bY");
    const fs::path errPath = dir.path / "err";
    std::string error;
    const pid_t pid = SpawnChild(ProgramIn(ORVINST_PATH, dir.path), [&] {
        const int keys = open((dir.path / "keys").c_str(), O_RDONLY);
        const int full = open("/dev/full", O_WRONLY);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        return keys >= 0 && full >= 0 && err >= 0 && dup2(keys, 0) == 0 && dup2(full, 1) == 1 && dup2(err, 2) == 2;
    }, error);
    ASSERT_GT(pid, 0) << error;
    const std::optional<ExitStatus> status = WaitForChild(pid, waitLimit);
    EXPECT_TRUE(ExitedWith(status, 1)) << DescribeExit(status);
    EXPECT_EQ("orvinst: standard output: No space left on device\n", ReadFile(errPath));
    EXPECT_EQ(3, PatchedMode(dir.path));
    EXPECT_EQ(32u, ReadFile(Settings(dir.path)).size());
}

// A FIFO or a device in the place of a file is refused as the files that
// cannot be opened are, and never waited on.
struct Unusable {
    const char* what;
    const char* name;
    bool fifo;  // else a link to /dev/zero
    const char* console;
};

void PrintTo(const Unusable& u, std::ostream* os) { *os << u.what; }

const Unusable unusable[] = {
    {"ExecutableFifo", "ORV.EXE", true, "ORV.EXE not found in current directory"},
    {"ExecutableDevice", "ORV.EXE", false, "ORV.EXE not found in current directory"},
    {"SettingsFifo", "ORVINST.DAT", true, "ORV.EXE  updated"},
    {"SettingsDevice", "ORVINST.DAT", false, "ORV.EXE  updated"},
};

class UnusableFiles : public OrvinstFileFaults, public testing::WithParamInterface<Unusable> {};

TEST_P(UnusableFiles, AreRefusedAsNoRegularFile)
{
    const Unusable& u = GetParam();
    if (std::string(u.name) != "ORV.EXE") WriteFile(Exe(dir.path), SampleExecutable());
    const fs::path path = dir.path / u.name;
    if (u.fifo)
        ASSERT_EQ(0, mkfifo(path.c_str(), 0644));
    else
        fs::create_symlink("/dev/zero", path);
    const EntryState before = StateOf(dir.path).at(u.name);
    EXPECT_NE(Configure(dir.path, {std::string(u.name) + ": Not a regular file"}).out.find(u.console), std::string::npos);
    EXPECT_EQ(before, StateOf(dir.path).at(u.name));
}

INSTANTIATE_TEST_SUITE_P(Faults, UnusableFiles, testing::ValuesIn(unusable),
                         [](const testing::TestParamInfo<Unusable>& info) { return std::string(info.param.what); });
}  // namespace
