// The plain front end: keys from a byte stream, the screen as text at the end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "plain.h"
#include "screen.h"
#include "signals.h"

namespace {
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct PlainTest : ::testing::Test {
    // One pair per process: ctest runs these tests side by side.
    std::string outPath = ::testing::TempDir() + "plain_out." + std::to_string(getpid());
    std::string errPath = ::testing::TempDir() + "plain_err." + std::to_string(getpid());
    int input[2] = {-1, -1};

    // Runs body on a plain front end whose keys are bytes.
    void Start(std::string_view bytes)
    {
        // The bytes are written before anyone reads, so they have to fit in the pipe's buffer.
        // Closing the write end then makes the reader see the end of input after the last byte.
        ASSERT_EQ(0, pipe(input));
        ASSERT_EQ(write(input[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
        close(input[1]);
        // Output left from an earlier case must not be taken for this one's.
        std::remove(outPath.c_str());
        std::remove(errPath.c_str());
    }
    void InChild()
    {
        static PlainFrontEnd* frontEnd;
        // The object is not deleted: the child process ends while the front end is still
        // installed. Called only inside the exit tests, so the parent keeps no front end.
        frontEnd = new PlainFrontEnd(input[0], fileno(std::fopen(outPath.c_str(), "w")), fileno(std::fopen(errPath.c_str(), "w")));
        InstallFrontEnd(frontEnd);
        ResetScreen();
        SetColorTextMode();
    }
    void TearDown() override
    {
        if (input[0] >= 0) close(input[0]);
    }
};

TEST_F(PlainTest, KeysUntilTheEndOfInput)
{
    // Arrow up reads as 0 and then 72, Esc and Y as two keys, and the two UTF-8 bytes of ü as the
    // single key 129.
    struct Case {
        std::string_view bytes;
        const char* screen;
    } cases[] = {
        {"ab\x1b[A\x1bY\r\xc3\xbc", "97 98 0 72 27 89 13 129\n"},
        {"x\x03y", "120 ^C\n"},  // Ctrl-Break: the keys after it are never read
    };
    for (const Case& c : cases) {
        Start(c.bytes);
        EXPECT_EXIT(
            {
                InChild();
                for (;;) {
                    // The loop has no exit of its own. NextKey ends the program with code 255 at
                    // the end of input or at Ctrl-Break.
                    WriteNumber(NextKey());
                    WriteText(" ");
                }
            },
            ::testing::ExitedWithCode(255), "");
        EXPECT_EQ(c.screen, FileText(outPath));
        EXPECT_EQ("", FileText(errPath));
        close(input[0]);
        // Marks the descriptor as closed, or TearDown would close the same number a second time.
        input[0] = -1;
    }
}

TEST_F(PlainTest, ErrorTextFollowsTheScreen)
{
    Start("");
    EXPECT_EXIT(
        {
            InChild();
            WriteText("Printing GLIM.KEY");
            NewLine();
            RuntimeError(101, "PrintListing");
        },
        ::testing::ExitedWithCode(101), "");
    // The screen goes to the output with plain line feeds, the message to the error stream with CR
    // LF, and the error number becomes the exit code.
    EXPECT_EQ("Printing GLIM.KEY\n", FileText(outPath));
    EXPECT_EQ("Runtime error 101 at PrintListing.\r\n", FileText(errPath));
}

TEST_F(PlainTest, SignalsEndAtTheNextKeyRead)
{
    struct Case {
        int sig;
        const char* screen;
    } cases[] = {{SIGINT, "ready^C\n"}, {SIGTERM, "ready\n"}, {SIGHUP, "ready\n"}};
    for (const Case& c : cases) {
        Start("k");
        auto body = [&] {
            InChild();
            InstallSignalHandlers(false);
            WriteText("ready");
            // The handler returns and the program runs on until NextKey, which must end it
            // although the key "k" is waiting. SIGINT ends like Ctrl-Break with code 255; the
            // others write the screen and then die by their own signal.
            raise(c.sig);
            NextKey();
            WriteText("not reached");
            EndProgram(0);
        };
        if (c.sig == SIGINT) EXPECT_EXIT(body(), ::testing::ExitedWithCode(255), "");
        else EXPECT_EXIT(body(), ::testing::KilledBySignal(c.sig), "");
        EXPECT_EQ(c.screen, FileText(outPath)) << c.sig;
        close(input[0]);
        input[0] = -1;
    }
}
}  // namespace
