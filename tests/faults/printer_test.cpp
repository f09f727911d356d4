// glimprint with a printer that fails: a full device, a command that quits
// at once, a path in a missing directory, a full file system, the key file
// itself. Each ends with the run-time error report and its code, the
// destination and why on standard error, and touches no file. And a
// printer that is the program's own standard output gets the whole listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "faults.h"
#include "piped_run.h"

namespace {
// More than a pipe holds, so that a command that reads nothing is noticed.
std::string LongKeyFile()
{
    std::string text;
    for (int i = 0; i < 4000; ++i) text += "A line of text that is printed framed by codes " + std::to_string(i) + "\r\n";
    return text;
}

struct PrinterFault {
    const char* what;
    const char* lpt1;
    bool longFile;
    int code;
    // Standard error's line, "glimprint: <lpt1>: <reason>": one of these,
    // as the command quits before or after it was given the listing.
    std::vector<std::string> reasons;
};

void PrintTo(const PrinterFault& f, std::ostream* os) { *os << f.what; }

const PrinterFault printerFaults[] = {
    {"a full device", "/dev/full", false, 101, {"No space left on device"}},
    {"a command that fails at once", "|exit 1", false, 160, {"The printer command failed", "Broken pipe"}},
    {"a command that quits at once without reading", "|true", true, 160, {"Broken pipe"}},
    {"a path in a missing directory", "missing/LPT1.PRN", false, 3, {"No such file or directory"}},
    {"a path in no directory", "/no/such/dir/lpt", false, 3, {"No such file or directory"}},
};

class GlimprintPrinter : public testing::Test {
protected:
    // "Runtime error NNN at Operation." and its line end, then the line
    // that names the destination and says why (one of reasonLines).
    void ExpectRuntimeError(const PipedRun& run, int code, const std::vector<std::string>& reasonLines)
    {
        ASSERT_TRUE(run.status) << run.error;
        EXPECT_TRUE(ExitedWith(run.status, code)) << DescribeExit(run.status) << "\n" << run.err;
        char digits[4];
        std::snprintf(digits, sizeof digits, "%03d", code);
        const std::string head = std::string("Runtime error ") + digits + " at ";
        const bool shaped = std::any_of(reasonLines.begin(), reasonLines.end(), [&](const std::string& reason) {
            const std::string tail = ".\r\n" + reason + "\n";
            return run.err.size() > head.size() + tail.size() && run.err.starts_with(head) && run.err.ends_with(tail) &&
                   std::all_of(run.err.begin() + head.size(), run.err.end() - tail.size(),
                               [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
        });
        EXPECT_TRUE(shaped) << run.err;
    }

    WorkDir dir;
};

class GlimprintPrinterFaults : public GlimprintPrinter, public testing::WithParamInterface<PrinterFault> {};

TEST_P(GlimprintPrinterFaults, EndWithTheRuntimeErrorAndTouchNoFile)
{
    const PrinterFault& f = GetParam();
    if (f.longFile)
        WriteFile(dir.path / "GLIM.KEY", LongKeyFile());
    else
        CopyExample(dir, "GLIM.KEY");
    const DirectoryState before = StateOf(dir.path);
    RunOptions options = GlimprintIn(dir);
    options.env.push_back(std::string("LPT1=") + f.lpt1);
    std::vector<std::string> lines;
    for (const std::string& reason : f.reasons) lines.push_back(std::string("glimprint: ") + f.lpt1 + ": " + reason);
    ExpectRuntimeError(RunPiped(options, ""), f.code, lines);
    EXPECT_EQ(before, StateOf(dir.path));
}

INSTANTIATE_TEST_SUITE_P(Faults, GlimprintPrinterFaults, testing::ValuesIn(printerFaults),
                         [](const testing::TestParamInfo<PrinterFault>& info) {
                             std::string name = info.param.what;
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

TEST_F(GlimprintPrinter, Lpt1PrnOnAFullFileSystemIsAShortWrite)
{
    SmallFileSystem full(dir.path / "full");
    if (!full.mounted) GTEST_SKIP() << full.whyNot;
    fs::copy_file(fs::path(ORV_EXAMPLES_DIR) / "GLIM.KEY", full.path / "GLIM.KEY");
    full.Fill();
    ExpectRuntimeError(RunPiped(ProgramIn(GLIMPRINT_PATH, full.path), ""), 101,
                       {"glimprint: LPT1.PRN: No space left on device"});
    EXPECT_EQ(ReadFile(full.path / "GLIM.KEY"), ReadFile(fs::path(ORV_EXAMPLES_DIR) / "GLIM.KEY"));
}

// The key file as the printer, by any name that reaches it: never emptied
// nor written, and the run fails before it prints.
struct SelfPrint {
    const char* what;
    const char* lpt1;
    const char* path;  // PATH, where the key file is found along it
};

void PrintTo(const SelfPrint& s, std::ostream* os) { *os << s.what; }

const SelfPrint selfPrints[] = {
    {"TheSameName", "GLIM.KEY", ""},
    {"AnotherCase", "glim.key", ""},
    {"AFullPath", "@/GLIM.KEY", ""},
    {"ASymbolicLink", "LINK", ""},
    {"AHardLink", "HARD", ""},
    {"FoundAlongPath", "keys/GLIM.KEY", "@/keys"},
    // Made by the printer's open where the key file is looked for first.
    {"ANewFileBeforeTheOneAlongPath", "GLIM.KEY", "@/keys"},
};

class GlimprintIntoItsKeyFile : public GlimprintPrinter, public testing::WithParamInterface<SelfPrint> {};

TEST_P(GlimprintIntoItsKeyFile, IsRefusedAndLeavesTheKeyFileAsItWas)
{
    const SelfPrint& s = GetParam();
    const auto inDir = [&](std::string text) {
        if (text.starts_with("@")) text = dir.path.string() + text.substr(1);
        return text;
    };
    const fs::path keys = std::string(s.path).empty() ? dir.path : dir.path / "keys";
    fs::create_directories(keys);
    fs::copy_file(fs::path(ORV_EXAMPLES_DIR) / "GLIM.KEY", keys / "GLIM.KEY");
    fs::create_symlink("GLIM.KEY", dir.path / "LINK");
    if (keys == dir.path) fs::create_hard_link(dir.path / "GLIM.KEY", dir.path / "HARD");
    const DirectoryState before = StateOf(dir.path);
    RunOptions options = GlimprintIn(dir);
    options.env.push_back(std::string("LPT1=") + inDir(s.lpt1));
    if (!std::string(s.path).empty()) options.env.push_back("PATH=" + inDir(s.path) + ":/usr/bin:/bin");
    const PipedRun run = RunPiped(options, "");
    ASSERT_TRUE(run.status) << "did not end: " << run.error;
    EXPECT_FALSE(ExitedWith(run.status, 0)) << DescribeExit(run.status);
    EXPECT_TRUE(run.err.starts_with("Runtime error 005 at OpenPrinter.\r\nglimprint: ")) << run.err;
    EXPECT_NE(run.err.find("GLIM.KEY: Is the printer LPT1; not printed into itself\n"), std::string::npos) << run.err;
    EXPECT_EQ(before, StateOf(dir.path));
}

INSTANTIATE_TEST_SUITE_P(Faults, GlimprintIntoItsKeyFile, testing::ValuesIn(selfPrints),
                         [](const testing::TestParamInfo<SelfPrint>& info) { return std::string(info.param.what); });

// LPT1=/dev/stdout: the listing arrives whole where standard output goes,
// a file (emptied by the shell's >, added to by >>) or a pipe, and the
// console lines go to standard error.
TEST_F(GlimprintPrinter, StandardOutputAsThePrinterGetsTheWholeListing)
{
    CopyExample(dir, "GLIM.KEY");
    const PipedRun reference = RunPiped(GlimprintIn(dir), "");
    ASSERT_TRUE(ExitedWith(reference.status, 0)) << DescribeExit(reference.status);
    const std::string listing = ReadFile(dir.path / "LPT1.PRN"), console = reference.out;
    ASSERT_FALSE(listing.empty());
    fs::remove(dir.path / "LPT1.PRN");

    const struct {
        const char* what;
        const char* redirection;  // empty: the pipe of the run itself
        const char* before;       // what out.txt holds before
        std::string expected;     // what the listing's destination holds after
    } cases[] = {
        {"a pipe", "", "", listing},
        {"a file", ">out.txt", "an old listing, longer than nothing", listing},
        {"a file added to", ">>out.txt", "kept\n", "kept\n" + listing},
    };
    for (const auto& c : cases) {
        WriteFile(dir.path / "out.txt", c.before);
        RunOptions options = ProgramIn("/bin/sh", dir.path);
        options.args = {"-c", std::string("exec \"$0\" ") + c.redirection, GLIMPRINT_PATH};
        options.env.push_back("LPT1=/dev/stdout");
        const PipedRun run = RunPiped(options, "");
        ASSERT_TRUE(run.status) << c.what << ": " << run.error;
        EXPECT_TRUE(ExitedWith(run.status, 0)) << c.what << ": " << DescribeExit(run.status) << "\n" << run.err;
        const std::string printed = std::string(c.redirection).empty() ? run.out : ReadFile(dir.path / "out.txt");
        EXPECT_EQ(c.expected, printed) << c.what;
        EXPECT_EQ(console, run.err) << c.what;
        EXPECT_FALSE(fs::exists(dir.path / "LPT1.PRN")) << c.what;
    }
}

}  // namespace
