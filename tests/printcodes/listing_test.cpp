/*
 * Runs PrintCodeFile on a test console against key files in a scratch directory and compares the
 * printer bytes, the screen rows, the error text and the exit code. LPT1 chooses where the bytes
 * go: a file by default, or a command, a device or a terminal line. The program opens the key file
 * twice, first to load the code table and then to list the lines, and several tests make one
 * opening fail and not the other. Expected output is put together by Stream around a body of
 * numbered and framed lines, with the codes the table should hold at that moment.
 */
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>

#include <cerrno>
#include <cstring>

#include <cstdlib>

#include "codetable.h"
#include "keyfiletest.h"
#include "listing.h"
#include "scratchdir.h"
#include "screen.h"
#include "testfrontend.h"

namespace {
namespace fs = std::filesystem;

// Entry k of the standard table has the single code 100 + k.
std::string Code(int k) { return std::string(1, char(100 + k)); }
// What an entry missing from the table prints, wherever the listing asks for its code.
const std::string zeros(3, '\0');

// Fifteen entries, because the listing uses codes up to number 15: 1 and 2 around text lines, 3
// and 12 to 15 for the page.
std::vector<std::string> StandardEntries()
{
    std::vector<std::string> lines;
    for (int k = 1; k <= 15; ++k) lines.push_back(EntryLine(std::to_string(100 + k), "Code " + std::to_string(k)));
    return lines;
}

// Right-aligns the number in three places after three blanks: 7 gives five blanks, the 7, a blank
// and the line. n must stay below 1000, as 3 - number.size() is unsigned.
std::string Numbered(int n, const std::string& line)
{
    std::string number = std::to_string(n);
    return "   " + std::string(3 - number.size(), ' ') + number + " " + line + "\r\n";
}

// The printer stream around body; code(k) gives the bytes of entry k.
template <typename CodeOf>
std::string Stream(const std::string& body, CodeOf code)
{
    // Entries 14 and 3 come before the title, 15 and 13 go around the file name and 12 ends the
    // page. With Code that is "rg" before the title and s and q around GLIM.KEY.
    return "\x1b@\r\n" + code(14) + code(3) + "   GLIMPRINT Code File: " + code(15) + "GLIM.KEY" + code(13) +
           "\r\n\r\n" + body + code(12) + "\r\n";
}

class ListingTest : public KeyFileTest {
protected:
    void SetUp() override
    {
        // The base comes first because it sets up dir, which the printer path is made from.
        KeyFileTest::SetUp();
        setenv("LPT1", (dir / "printer.out").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("LPT1");
        KeyFileTest::TearDown();
    }
    int Run(std::string_view keys = "") { return RunOnTestConsole(keys, PrintCodeFile); }
    std::string Printed() { return ReadFile(dir / "printer.out"); }
};

TEST_F(ListingTest, NumbersCodeLinesAndFramesTheOthers)
{
    std::vector<std::string> lines = StandardEntries();
    // Two near misses that must be listed as text: a digit in column 39, and a blank in column 40
    // with digits after it.
    const std::string text39 = std::string(38, 't') + "9";
    const std::string blankAt40 = std::string(39, 'b') + " 12";
    const std::string longLine = EntryLine("1 2 3 " + std::string(50, 'z'));
    lines.insert(lines.begin(), {"Title line", "", "   ", text39, blankAt40});
    lines.push_back(longLine);
    WriteFile("GLIM.KEY", KeyFileText(lines));

    EXPECT_EQ(0, Run());
    const std::string pre = Code(2), post = Code(1);
    std::string body = pre + "Title line" + post + "\r\n" + "\r\n" + pre + "   " + post + "\r\n" + pre + text39 + post +
                       "\r\n" + pre + blankAt40 + post + "\r\n";
    // Five other lines stand before the entries, so entry k is lines[k + 4].
    for (int k = 1; k <= 15; ++k) body += Numbered(k, lines[k + 4]);
    // The line is 39 + 6 + 50 = 95 characters long and is cut to 80 in the listing.
    body += Numbered(16, longLine.substr(0, 80));
    EXPECT_EQ(Stream(body, Code), Printed());

    EXPECT_EQ("* Print File: GLIM.KEY", ScreenRowTrimmed(1));
    EXPECT_EQ("OPEN", ScreenRowTrimmed(2));
    EXPECT_EQ("Printing ...", ScreenRowTrimmed(3));
    EXPECT_EQ("", ScreenRowTrimmed(4));
    EXPECT_EQ(1, CursorColumn());
    EXPECT_EQ(4, CursorRow());
    EXPECT_EQ(TheScreen().cells[0][0].attr, TheScreen().startupAttr);
}

TEST_F(ListingTest, StopsAfterTheHundredthCodeLine)
{
    std::vector<std::string> lines;
    for (int k = 1; k <= 120; ++k) lines.push_back(EntryLine(std::to_string(k % 50)));
    // Placed right after the hundredth entry, so a listing that went on to the next entry before
    // stopping would print it.
    lines.insert(lines.begin() + 100, "text after the hundredth");
    WriteFile("GLIM.KEY", KeyFileText(lines));

    EXPECT_EQ(0, Run());
    std::string body;
    for (int k = 1; k <= 100; ++k) body += Numbered(k, lines[k - 1]);
    auto code = [](int k) { return std::string(1, char(k)); };
    EXPECT_EQ(Stream(body, code), Printed());
}

TEST_F(ListingTest, MissingEntriesGiveThreeZeroBytes)
{
    WriteFile("GLIM.KEY", KeyFileText({EntryLine("65 66"), "text"}));
    EXPECT_EQ(0, Run());
    // The table has one entry, 65 66, so code 1 is "AB" and the others are zeros; the text line
    // gets zeros before it and "AB" after.
    auto code = [](int k) { return k == 1 ? std::string("AB") : zeros; };
    EXPECT_EQ(Stream(Numbered(1, EntryLine("65 66")) + zeros + "text" + "AB\r\n", code), Printed());
}

TEST_F(ListingTest, EmptyKeyFile)
{
    WriteFile("GLIM.KEY", "");
    EXPECT_EQ(0, Run());
    EXPECT_EQ(Stream("", [](int) { return zeros; }), Printed());
}

TEST_F(ListingTest, MissingKeyFilePrintsNothingAndFails)
{
    const std::string notFound = std::string(program_invocation_short_name) + ": GLIM.KEY: No such file or directory\n";
    EXPECT_EQ(1, Run());
    EXPECT_EQ(notFound, TestLog().errorText);
    EXPECT_EQ("* Print File: GLIM.KEY", ScreenRowTrimmed(1));
    EXPECT_EQ("OPEN", ScreenRowTrimmed(2));
    EXPECT_EQ("Can''t find GLIM.KEY", ScreenRowTrimmed(3));
    EXPECT_EQ(4, CursorRow());
    // The printer is opened before the key file is found missing, so its file is there but empty.
    EXPECT_TRUE(fs::exists(dir / "printer.out"));
    EXPECT_EQ("", Printed());

    // A printer command that was handed nothing has nothing to fail at.
    setenv("LPT1", "|exit 1", 1);
    EXPECT_EQ(1, Run());
    EXPECT_EQ(notFound, TestLog().errorText);
}

// Found through a link that leads elsewhere: the full path ("link/.." taken
// by name) misses it, the path as found reaches it.
TEST_F(ListingTest, FailedFirstOpeningShowsTheMessageAndListsWithAnEmptyTable)
{
    // The system follows link to real/inner and .. from there to real, which holds the file.
    // Shortened by name, link/.. is the scratch directory, which does not.
    fs::create_directories("real/inner");
    fs::create_directory_symlink("real/inner", "link");
    WriteFile("real/GLIM.KEY", KeyFileText({EntryLine("27"), "text"}));
    setenv("PATH", "link/..", 1);

    EXPECT_EQ(0, Run("x"));
    EXPECT_EQ(1, TestLog().keysRead);
    // The message ends without a new line, so after the key is read the next console text goes on
    // in the same row.
    EXPECT_EQ("Print-code Data File: GLIM.KEY not found... Retry* Print File: GLIM.KEY", ScreenRowTrimmed(22));
    EXPECT_EQ("OPEN", ScreenRowTrimmed(23));
    EXPECT_EQ("Printing ...", ScreenRowTrimmed(24));
    EXPECT_EQ(12, TheScreen().cells[21][0].attr & 0x0F);
    EXPECT_EQ(12, TheScreen().cells[22][0].attr & 0x0F);
    // The line is still numbered, since that is judged from its own column 40, but the codes come
    // from the table, which stayed empty.
    EXPECT_EQ(Stream(Numbered(1, EntryLine("27")) + zeros + "text" + zeros + "\r\n", [](int) { return zeros; }), Printed());
}

// A socket is found as a file but opens for nobody, root included: both
// openings fail.
TEST_F(ListingTest, FailedOpeningsReportAndPrintNothing)
{
    int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The name is relative to the scratch directory, as sun_path is too short for an arbitrary
    // full path. The socket file stays after close.
    std::strcpy(address.sun_path, "GLIM.KEY");
    ASSERT_EQ(0, bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address));
    close(socketFd);
    int code = Run("x");

    EXPECT_EQ(1, code);
    EXPECT_EQ(std::string(program_invocation_short_name) + ": GLIM.KEY: Not a regular file\n", TestLog().errorText);
    EXPECT_EQ("Print-code Data File: GLIM.KEY not found... Retry* Print File: GLIM.KEY", ScreenRowTrimmed(22));
    EXPECT_EQ("OPEN", ScreenRowTrimmed(23));
    EXPECT_EQ("Error- file not foundCan''t find GLIM.KEY", ScreenRowTrimmed(24));
    EXPECT_EQ("", Printed());
}

// The memory of a process reads as an I/O error at offset 0.
TEST_F(ListingTest, ReadFailureWhileLoadingEndsBeforeAnyConsoleLine)
{
    fs::create_symlink("/proc/self/mem", "GLIM.KEY");
    EXPECT_EQ(100, Run());
    EXPECT_EQ("Runtime error 100 at LoadCodeTable.\r\n" + std::string(program_invocation_short_name) +
                                       ": " + (dir / "GLIM.KEY").string() + ": Input/output error\n", TestLog().errorText);
    EXPECT_EQ("", ScreenRowTrimmed(1));
    EXPECT_EQ("", Printed());
}

TEST_F(ListingTest, NoKeyAfterTheMessageEndsWithBreakCode)
{
    fs::create_directories("real/inner");
    fs::create_directory_symlink("real/inner", "link");
    WriteFile("real/GLIM.KEY", "");
    setenv("PATH", "link/..", 1);
    // The failed loading waits for a key as above; with no input left, that wait ends the program
    // with 255.
    EXPECT_EQ(255, Run(""));
}

TEST_F(ListingTest, PrinterFaultsEndWithTheRuntimeError)
{
    // The program's own report, then the destination and why on a line
    // of its own.
    struct Case {
        const char* lpt1;
        int code;
        const char* report;
        const char* reason;
    } cases[] = {
        {"/dev/full", 101, "Runtime error 101 at PrintCodeFile.\r\n", "No space left on device"},
        {"/nonexistent/LPT1", 3, "Runtime error 003 at OpenPrinter.\r\n", "No such file or directory"},
        {"|/bin/cat >/dev/null; exit 3", 160, "Runtime error 160 at PrintCodeFile.\r\n", "The printer command failed"},
    };
    WriteFile("GLIM.KEY", KeyFileText({EntryLine("27")}));
    for (const Case& c : cases) {
        setenv("LPT1", c.lpt1, 1);
        EXPECT_EQ(c.code, Run()) << c.lpt1;
        // The whole error text is compared. In the last case cat takes the complete listing, so
        // the fault shows in the command's exit status alone.
        EXPECT_EQ(TestLog().errorText,
                  c.report + std::string(program_invocation_short_name) + ": " + c.lpt1 + ": " + c.reason + "\n")
            << c.lpt1;
    }
}

// A terminal line as the printer (a serial printer): no CR is added
// before a line feed, and the line's modes are as before afterwards.
TEST_F(ListingTest, ATerminalLineGetsEveryByteUnchanged)
{
    int master = -1, line = -1;
    ASSERT_EQ(0, openpty(&master, &line, nullptr, nullptr, nullptr));
    termios before{};
    ASSERT_EQ(0, tcgetattr(line, &before));
    ASSERT_TRUE(before.c_oflag & OPOST) << "the line must start with its output processing on";
    setenv("LPT1", ttyname(line), 1);
    WriteFile("GLIM.KEY", KeyFileText({EntryLine("10 13"), "text"}));

    EXPECT_EQ(0, Run());
    // Entry 1 is LF CR, so the text line ends LF CR CR LF. With output processing left on, a CR
    // would be put before the LFs.
    const std::string expected = Stream(Numbered(1, EntryLine("10 13")) + zeros + "text\n\r\r\n", [](int k) {
        return k == 1 ? std::string("\n\r") : zeros;
    });
    std::string got;
    char chunk[4096];
    pollfd in{master, POLLIN, 0};
    // Ends once enough bytes are in or after 5 seconds without any. Extra CRs cannot hide: they
    // shift the bytes, and the comparison fails.
    while (got.size() < expected.size() && poll(&in, 1, 5000) == 1) {
        ssize_t n = read(master, chunk, sizeof chunk);
        if (n <= 0) break;
        got.append(chunk, std::size_t(n));
    }
    EXPECT_EQ(expected, got);
    termios after{};
    ASSERT_EQ(0, tcgetattr(line, &after));
    EXPECT_EQ(before.c_oflag, after.c_oflag);
    close(line);
    close(master);
}

TEST_F(ListingTest, UnsetOrEmptyLpt1PrintsIntoLpt1Prn)
{
    for (bool empty : {false, true}) {
        if (empty) setenv("LPT1", "", 1);
        else unsetenv("LPT1");
        WriteFile("lpt1.prn", "old listing");
        EXPECT_EQ(1, Run()) << empty;  // no key file
        EXPECT_EQ("", ReadFile("lpt1.prn")) << empty;  // a case variant is emptied, not a second file made
        // Where file names ignore case both names exist but mean one file, which is allowed; a
        // second, separate file is not.
        EXPECT_FALSE(fs::exists("LPT1.PRN") && !fs::equivalent("LPT1.PRN", "lpt1.prn"));
    }
}
}  // namespace
