// orvinst answering Y at once while ORV.EXE or ORVINST.DAT cannot be used:
// read-only, missing, a directory of that name, on a full file system.
#include <gtest/gtest.h>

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

    // Esc, then Y: the patch and the save both run.
    PipedRun Configure(const fs::path& in)
    {
        PipedRun run = RunPiped(ProgramIn(ORVINST_PATH, in), "\x1bY");
        EXPECT_TRUE(ExitedWith(run.status, 0)) << DescribeExit(run.status) << "\n" << run.out << run.err;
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
    EXPECT_NE(Configure(dir.path).out.find(notFound), std::string::npos);
    EXPECT_EQ(StateOf(dir.path).at("ORV.EXE"), before);
    EXPECT_EQ(ReadFile(Settings(dir.path)).size(), 32u) << "the settings are saved whatever the patch did";
}

TEST_F(OrvinstFileFaults, MissingExecutableIsReportedAndNotMade)
{
    EXPECT_NE(Configure(dir.path).out.find(notFound), std::string::npos);
    EXPECT_FALSE(fs::exists(Exe(dir.path)));
    EXPECT_EQ(ReadFile(Settings(dir.path)).size(), 32u);
}

TEST_F(OrvinstFileFaults, DirectoryNamedExecutableIsReportedAndKept)
{
    fs::create_directory(Exe(dir.path));
    EXPECT_NE(Configure(dir.path).out.find(notFound), std::string::npos);
    EXPECT_TRUE(fs::is_directory(Exe(dir.path)));
    EXPECT_TRUE(fs::is_empty(Exe(dir.path)));
    EXPECT_EQ(ReadFile(Settings(dir.path)).size(), 32u);
}

TEST_F(OrvinstFileFaults, ReadOnlySettingsAreNeitherLoadedNorReplaced)
{
    WriteFile(Exe(dir.path), SampleExecutable());
    WriteFile(Settings(dir.path), MonoRecord());
    fs::permissions(Settings(dir.path), fs::perms::owner_read);
    const EntryState before = StateOf(dir.path).at("ORVINST.DAT");
    EXPECT_NE(Configure(dir.path).out.find(updated), std::string::npos);
    EXPECT_EQ(PatchedMode(dir.path), 3) << "the defaults, not the file's MONO";
    EXPECT_EQ(StateOf(dir.path).at("ORVINST.DAT"), before);
}

TEST_F(OrvinstFileFaults, DirectoryNamedSettingsIsIgnoredAndKept)
{
    WriteFile(Exe(dir.path), SampleExecutable());
    fs::create_directory(Settings(dir.path));
    EXPECT_NE(Configure(dir.path).out.find(updated), std::string::npos);
    EXPECT_EQ(PatchedMode(dir.path), 3);
    EXPECT_TRUE(fs::is_directory(Settings(dir.path)));
    EXPECT_TRUE(fs::is_empty(Settings(dir.path)));
}

// The patch rewrites ORV.EXE in place and needs no room; the new settings
// file finds none and stays without a record, never half of one.
TEST_F(OrvinstFileFaults, FullFileSystemStillPatchesAndLeavesNoHalfRecord)
{
    SmallFileSystem full(dir.path / "full");
    if (!full.mounted) GTEST_SKIP() << full.whyNot;
    WriteFile(Exe(full.path), SampleExecutable());
    full.Fill();
    EXPECT_NE(Configure(full.path).out.find(updated), std::string::npos);
    const std::string exe = ReadFile(Exe(full.path)), before = SampleExecutable();
    ASSERT_EQ(exe.size(), before.size());
    EXPECT_EQ(exe.substr(0, SampleBlockAt()), before.substr(0, SampleBlockAt()));
    EXPECT_EQ(exe.at(SampleBlockAt()), 3);
    EXPECT_EQ(exe.substr(SampleBlockAt() + BlockSize), before.substr(SampleBlockAt() + BlockSize));
    EXPECT_TRUE(!fs::exists(Settings(full.path)) || fs::file_size(Settings(full.path)) == 0);
}

// Rewriting a settings file needs no more room than it had: it still holds
// a whole record afterwards.
TEST_F(OrvinstFileFaults, FullFileSystemKeepsAWholeSettingsRecord)
{
    SmallFileSystem full(dir.path / "full");
    if (!full.mounted) GTEST_SKIP() << full.whyNot;
    WriteFile(Exe(full.path), SampleExecutable());
    WriteFile(Settings(full.path), MonoRecord());
    full.Fill();
    EXPECT_NE(Configure(full.path).out.find(updated), std::string::npos);
    EXPECT_EQ(PatchedMode(full.path), 0) << "the file's MONO was loaded";
    const std::string saved = ReadFile(Settings(full.path));
    ASSERT_EQ(saved.size(), 32u);
    EXPECT_EQ(saved.substr(0, 9), MonoRecord().substr(0, 9));
}
}  // namespace
