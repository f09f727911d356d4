// A signal in a long run of the real prnview in a terminal: the run ends
// within a page with 128 + N, whatever the format, and leaves the directory
// as it was: no page, no hidden file or directory, an earlier page whole.
#include <gtest/gtest.h>

#include "pty_session.h"
#include "work_dir.h"

#include <csignal>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {
struct SignalCase {
    const char* name;
    int sig;       // 0: Ctrl-C typed at the terminal
    const char* output;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

const SignalCase cases[] = {
    {"SIGTERM_png", SIGTERM, "page.png"},
    {"CtrlC_png", 0, "page.png"},
    {"SIGHUP_svg", SIGHUP, "page.svg"},
    {"SIGINT_pdf", SIGINT, "listing.pdf"},
};

std::set<std::string> Names(const fs::path& dir)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

// The run has begun writing: its hidden file or directory has bytes or a page.
bool Writing(const fs::path& dir)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string()[0] != '.') continue;
        if (entry.is_directory() && !fs::is_empty(entry.path())) return true;
        if (entry.is_regular_file() && entry.file_size() > 0) return true;
    }
    return false;
}

class PrnviewSignal : public testing::TestWithParam<SignalCase> {
protected:
    WorkDir dir;
    PtySession session;
};

TEST_P(PrnviewSignal, EndsWithinAPageAndLeavesNothingBehind)
{
    const SignalCase& c = GetParam();
    // 5,000 sheets of a line each, in one read of the input: many seconds
    // of pictures, more than one of PDF.
    std::string stream;
    for (int n = 1; n <= 5000; ++n) stream += "Sheet " + std::to_string(n) + "\r\n\f";
    WriteFile(dir.path / "in.prn", stream);
    WriteFile(dir.path / "page-1.png", "an earlier page");
    const std::set<std::string> before = Names(dir.path);

    RunOptions options = ProgramIn(PRNVIEW_PATH, dir.path.string());
    options.args = {"-q", "-o", c.output, "in.prn"};
    std::string why;
    ASSERT_TRUE(StartSession(session, options, why)) << why;
    const auto deadline = std::chrono::steady_clock::now() + waitLimit;
    while (!Writing(dir.path) && !session.exitStatus && std::chrono::steady_clock::now() < deadline)
        WaitUntil(session, [&] { return Writing(dir.path); }, milliseconds(20));
    ASSERT_TRUE(Writing(dir.path)) << "no page begun";

    if (c.sig) kill(session.pid, c.sig);
    else SendKeys(session, "\x03");
    ASSERT_TRUE(WaitForExit(session));
    const int sig = c.sig ? c.sig : SIGINT;
    const std::optional<ExitStatus>& status = session.exitStatus;
    EXPECT_TRUE(ExitedWith(status, 128 + sig) || (!status->exited && status->signal == sig)) << DescribeExit(status);
    EXPECT_EQ(before, Names(dir.path));
    EXPECT_EQ("an earlier page", ReadFile(dir.path / "page-1.png"));
}

INSTANTIATE_TEST_SUITE_P(Prnview, PrnviewSignal, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });
}  // namespace
