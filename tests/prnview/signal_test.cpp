// A signal in a long run of the real prnview in a terminal: the run ends
// within a page with 128 + N, whatever the format, and leaves the directory
// as it was: no page, no hidden file or directory, an earlier page whole.
// So does a reader of its messages that goes away, as head(1) does.
#include <gtest/gtest.h>

#include "pty_session.h"
#include "spawn.h"
#include "work_dir.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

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
    {"SIGPIPE_png", SIGPIPE, "page.png"},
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
    // 500,000 sheets of a line each: minutes of pictures, seconds of PDF.
    std::string stream;
    for (int n = 1; n <= 500000; ++n) stream += "Sheet " + std::to_string(n) + "\r\n\f";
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

struct GoneCase {
    const char* name;
    const char* output;
    bool pipeIgnored;  // by the caller: the write only fails
};

void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }

class PrnviewReaderGone : public testing::TestWithParam<GoneCase> {
protected:
    WorkDir dir;
};

// `prnview -o OUT in.prn 2>&1 | head -1`: the first warning is read, the
// second finds no reader, after pages are written. The stream comes through
// a pipe, so that the second comes only once the reader is gone.
TEST_P(PrnviewReaderGone, EndsTheRunAndLeavesNothingBehind)
{
    const GoneCase& c = GetParam();
    WriteFile(dir.path / "page-1.png", "an earlier page");
    const std::set<std::string> before = Names(dir.path);
    int in[2], err[2];
    ASSERT_EQ(0, pipe2(in, O_CLOEXEC));
    ASSERT_EQ(0, pipe2(err, O_CLOEXEC));
    RunOptions options = ProgramIn(PRNVIEW_PATH, dir.path.string());
    options.args = {"-o", c.output, "-"};
    std::string why;
    const pid_t pid = SpawnChild(
        options,
        [&] {
            if (c.pipeIgnored) signal(SIGPIPE, SIG_IGN);
            const int null = open("/dev/null", O_WRONLY);
            return dup2(in[0], 0) == 0 && dup2(null, 1) == 1 && dup2(err[1], 2) == 2;
        },
        why);
    ASSERT_GT(pid, 0) << why;
    close(in[0]);
    close(err[1]);

    // The first read of the stream is its first 64 KB: a warning, then sheets.
    std::string first = "\x1b\x7f";
    for (int n = 1; n <= 200; ++n) first += "Sheet " + std::to_string(n) + "\r\n\f";
    first.resize(64 * 1024, '\r');
    ASSERT_EQ(write(in[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
    std::string heard;
    char byte = 0;
    while (heard.find('\n') == std::string::npos && read(err[0], &byte, 1) == 1) heard += byte;
    EXPECT_EQ("prnview: offset 0: ESC 0x7F not known, skipped\n", heard);
    const auto deadline = std::chrono::steady_clock::now() + waitLimit;
    while (!Writing(dir.path) && std::chrono::steady_clock::now() < deadline) poll(nullptr, 0, 10);
    ASSERT_TRUE(Writing(dir.path)) << "no page begun";
    close(err[0]);
    const std::string rest = "\x1b\x02Last\r\n";
    EXPECT_EQ(write(in[1], rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    close(in[1]);

    const std::optional<ExitStatus> status = WaitForChild(pid, waitLimit);
    ASSERT_TRUE(status) << "still running";
    if (c.pipeIgnored) EXPECT_TRUE(ExitedWith(status, 1)) << DescribeExit(status);
    else EXPECT_TRUE(ExitedWith(status, 128 + SIGPIPE) || (!status->exited && status->signal == SIGPIPE))
             << DescribeExit(status);
    EXPECT_EQ(before, Names(dir.path));
    EXPECT_EQ("an earlier page", ReadFile(dir.path / "page-1.png"));
}

const GoneCase goneCases[] = {
    {"pdf", "listing.pdf", false},
    {"png", "page.png", false},
    {"png_SIGPIPE_ignored", "page.png", true},
};

INSTANTIATE_TEST_SUITE_P(Prnview, PrnviewReaderGone, testing::ValuesIn(goneCases),
                         [](const testing::TestParamInfo<GoneCase>& info) { return std::string(info.param.name); });
}  // namespace
