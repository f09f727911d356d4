// glimprint with a printer that fails: a full device, a command that quits
// at once, a path in a missing directory, a full file system. Each ends
// with the run-time error report and its code, and touches no file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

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
};

void PrintTo(const PrinterFault& f, std::ostream* os) { *os << f.what; }

const PrinterFault printerFaults[] = {
    {"a full device", "/dev/full", false, 101},
    {"a command that fails at once", "|exit 1", false, 160},
    {"a command that quits at once without reading", "|true", true, 160},
    {"a path in a missing directory", "missing/LPT1.PRN", false, 3},
};

class GlimprintPrinter : public testing::Test {
protected:
    void ExpectRuntimeError(const PipedRun& run, int code)
    {
        ASSERT_TRUE(run.status) << run.error;
        EXPECT_TRUE(ExitedWith(run.status, code)) << DescribeExit(run.status) << "\n" << run.err;
        char digits[4];
        std::snprintf(digits, sizeof digits, "%03d", code);
        // "Runtime error NNN at Operation." and its line end.
        const std::string head = std::string("Runtime error ") + digits + " at ", tail = ".\r\n";
        const bool shaped = run.err.size() > head.size() + tail.size() && run.err.starts_with(head) &&
                            run.err.ends_with(tail) &&
                            std::all_of(run.err.begin() + head.size(), run.err.end() - tail.size(),
                                        [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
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
    ExpectRuntimeError(RunPiped(options, ""), f.code);
    EXPECT_EQ(StateOf(dir.path), before);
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
    ExpectRuntimeError(RunPiped(ProgramIn(GLIMPRINT_PATH, full.path), ""), 101);
    EXPECT_EQ(ReadFile(full.path / "GLIM.KEY"), ReadFile(fs::path(ORV_EXAMPLES_DIR) / "GLIM.KEY"));
}
}  // namespace
