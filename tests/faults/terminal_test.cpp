// orvinst and glimprint with a terminal that changes size, is too small,
// or has no more input to give.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <tuple>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "piped_run.h"
#include "tests/faults/terminal.h"

namespace {
// Screen rows count from 1 but the vector from 0, so element 0 is row 1.
std::vector<std::string> Rows(const PtySession& session, int rows)
{
    std::vector<std::string> text;
    for (int row = 1; row <= rows; ++row) text.push_back(RowText(session, row));
    return text;
}

// Every cell's colours and blinking, row by row.
std::vector<std::tuple<int, int, bool>> Colours(const PtySession& session)
{
    // The loops cover 25 rows of 80 columns, so compare colours only while the session has that
    // size.
    std::vector<std::tuple<int, int, bool>> colours;
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            const CellView cell = CellAt(session, row, col);
            colours.emplace_back(cell.fg, cell.bg, cell.blink);
        }
    return colours;
}

// The first columns of a row as a narrower screen would show them, without trailing blanks. A row
// shorter than columns is taken whole.
std::string Prefix(const std::string& row, int columns)
{
    // The rows hold box-drawing glyphs: cut after whole characters.
    std::size_t at = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the inner loop runs on to the next
    // character's start: "╔" takes three bytes and moves at from 0 to 3, yet counts as one column.
    for (int column = 0; column < columns && at < row.size(); ++column)
        do ++at;
        while (at < row.size() && (static_cast<unsigned char>(row[at]) & 0xC0) == 0x80);
    std::string prefix = row.substr(0, at);
    // On an all-blank prefix find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // string is erased.
    prefix.erase(prefix.find_last_not_of(' ') + 1);
    return prefix;
}

class OrvinstTerminal : public testing::Test {
protected:
    void SetUp() override { WriteFile(dir.path / "ORV.EXE", SampleExecutable()); }

    // A failed ASSERT returns from this helper only, not from the test that called it, so it
    // belongs at the end of a test.
    void LeaveAndExpectRestored()
    {
        std::string why;
        ASSERT_TRUE(LeaveWithoutWriting(session, why)) << why;
        EXPECT_TRUE(ExitedWith(session.exitStatus, 0)) << DescribeExit(session.exitStatus);
        EXPECT_EQ("", UnrestoredTerminal(session));
    }

    WorkDir dir;
    PtySession session;
};

TEST_F(OrvinstTerminal, ResizedTo40x10AndBackShowsTheWholeMenuAgain)
{
    std::string why;
    ASSERT_TRUE(StartAtMenu(session, OrvinstIn(dir), why)) << why;
    // Text and colours are taken once the menu's last line is up; both resizes below are judged
    // against them.
    const std::vector<std::string> whole = Rows(session, 25);
    const auto colours = Colours(session);

    // Resize takes rows first, then columns, the reverse of the 40x10 in the test's name.
    Resize(session, 10, 40);
    std::vector<std::string> part;
    for (int row = 0; row < 10; ++row) part.push_back(Prefix(whole[row], 40));
    // The program redraws some time after the size changes, so the screen is polled until it
    // matches instead of being compared once.
    EXPECT_TRUE(WaitUntil(session, [&] { return Rows(session, 10) == part; })) << ScreenText(session);

    Resize(session, 25, 80);
    // Colours are compared too, since the text alone could come back right with wrong attributes.
    EXPECT_TRUE(WaitUntil(session, [&] { return Rows(session, 25) == whole && Colours(session) == colours; }))
        << ScreenText(session);
    LeaveAndExpectRestored();
}

TEST_F(OrvinstTerminal, A20x5TerminalShowsThePartThatFits)
{
    RunOptions options = OrvinstIn(dir);
    options.rows = 5;
    options.cols = 20;
    std::string why;
    // StartAtMenu would wait for text on row 15, which a five-row screen does not have, so the
    // session is started directly and the visible part awaited below.
    ASSERT_TRUE(StartSession(session, options, why)) << why;
    // Seventeen blanks and three glyphs fill the 20 columns: the window's left border stands in
    // column 18, and the fifth row is blank.
    const std::vector<std::string> part = {std::string(17, ' ') + "╔══", std::string(17, ' ') + "║ »",
                                           std::string(17, ' ') + "║ V", std::string(17, ' ') + "╚══", ""};
    EXPECT_TRUE(WaitUntil(session, [&] { return Rows(session, 5) == part; })) << ScreenText(session);
    LeaveAndExpectRestored();
}

// A GLIM.KEY that is found but cannot be opened: a socket. glimprint then
// says so and waits for a key.
void MakeUnopenableKeyFile(const WorkDir& dir)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (dir.path / "GLIM.KEY").string();
    // The strict comparison leaves room for the terminating zero. copy adds none; it comes from
    // the zeroed address.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    // bind is what creates the directory entry. Closing the descriptor afterwards does not remove
    // it, so GLIM.KEY stays to be found, while open() on a socket fails.
    ASSERT_EQ(0, bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address));
    close(fd);
}

const std::string retry = "Print-code Data File: GLIM.KEY not found... Retry";

// Without a terminal: the end of standard input while a key is awaited
// ends the program as Ctrl-Break does, and the screen still comes out.
TEST(EndOfInput, FromAPipeEndsTheInstallerWith255AndWritesNothing)
{
    WorkDir dir;
    WriteFile(dir.path / "ORV.EXE", SampleExecutable());
    const DirectoryState before = StateOf(dir.path);
    const PipedRun run = RunPiped(OrvinstIn(dir), "");
    EXPECT_TRUE(ExitedWith(run.status, 255)) << DescribeExit(run.status);
    EXPECT_NE(run.out.find("Press Esc when finished"), std::string::npos) << run.out;
    EXPECT_EQ(before, StateOf(dir.path));
}

TEST(EndOfInput, FromAPipeEndsTheListerWaitingAfterItsMessageWith255)
{
    WorkDir dir;
    MakeUnopenableKeyFile(dir);
    const PipedRun run = RunPiped(GlimprintIn(dir), "");
    EXPECT_TRUE(ExitedWith(run.status, 255)) << DescribeExit(run.status);
    EXPECT_NE(run.out.find(retry), std::string::npos) << run.out;
}

// In a terminal the input ends when the terminal goes away: a hang-up.
void ExpectHungUp(PtySession& session)
{
    // Closing the master side hangs up the terminal for the program on the other side.
    close(session.master);
    // The number may be given to another file once closed, so the session must not keep it.
    session.master = -1;
    ASSERT_TRUE(WaitForExit(session));
    const std::optional<ExitStatus>& status = session.exitStatus;
    // Two things reach the program together, the end of its input and SIGHUP, and either may win.
    // So 255 for the input, 128 + 1 = 129 for a handled signal, and an end by the signal itself
    // all pass.
    EXPECT_TRUE(ExitedWith(status, 255) || ExitedWith(status, 128 + SIGHUP) || (!status->exited && status->signal == SIGHUP))
        << DescribeExit(status);
}

TEST_F(OrvinstTerminal, AHangUpAtTheMenuEndsItAndWritesNothing)
{
    std::string why;
    ASSERT_TRUE(StartAtMenu(session, OrvinstIn(dir), why)) << why;
    // Taken after the start, so only what changes from the menu onwards counts.
    const DirectoryState before = StateOf(dir.path);
    ExpectHungUp(session);
    EXPECT_EQ(before, StateOf(dir.path));
}

TEST(EndOfInput, AHangUpEndsTheListerWaitingAfterItsMessage)
{
    WorkDir dir;
    MakeUnopenableKeyFile(dir);
    PtySession session;
    std::string why;
    ASSERT_TRUE(StartSession(session, GlimprintIn(dir), why)) << why;
    // The hang-up must find the program waiting for its key, so the message has to be on the
    // screen first.
    ASSERT_TRUE(WaitForText(session, 22, retry)) << ScreenText(session);
    ExpectHungUp(session);
}
// A closed standard input reads as its end: the program never takes a
// file of its own for its keyboard.
TEST(EndOfInput, AClosedInputEndsEachProgramAtOnceWith255)
{
    WorkDir dir;
    WriteFile(dir.path / "ORV.EXE", SampleExecutable());
    // A new descriptor takes the lowest free number, so with 0 closed the first file a program
    // opens could become its standard input. These bytes would then act as keys and lead to
    // another ending than 255.
    WriteFile(dir.path / "ORVINST.DAT", std::string(32, '\x1b'));  // Esc keys, were it read as the keyboard
    MakeUnopenableKeyFile(dir);
    const struct {
        RunOptions options;
        std::string shown;
    } cases[] = {{OrvinstIn(dir), "Press Esc when finished"}, {GlimprintIn(dir), retry}};
    for (const auto& c : cases) {
        RunOptions options = ProgramIn("/bin/sh", dir.path);
        // sh takes the first argument after the command string as $0, here the program's path; the
        // quotes keep it one word. <&- closes descriptor 0, and exec puts the program in the
        // shell's place, so the status seen is the program's own. Only the path is used from the
        // case's options.
        options.args = {"-c", "exec \"$0\" <&-", c.options.program};
        const PipedRun run = RunPiped(options, "");
        // An empty status means the program did not end, so this stops the test before the checks
        // that need one.
        ASSERT_TRUE(run.status) << c.options.program << " did not end: " << run.error;
        EXPECT_TRUE(ExitedWith(run.status, 255)) << c.options.program << ": " << DescribeExit(run.status);
        EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
    }
}

// In a terminal, standard error's lines come after the screen has been
// given back: below the last frame, after every control sequence.
void ExpectAfterTheRestore(const PtySession& session, const std::vector<std::string>& lines)
{
    // The last escape character marks the end of the restore. Each search then starts where the
    // line before was found, so the lines must also come in the given order.
    std::size_t at = session.output.rfind('\x1b');
    ASSERT_NE(at, std::string::npos) << session.output;
    for (const std::string& line : lines) {
        at = session.output.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << " not after the restore and the lines before it:\n" << session.output;
    }
    EXPECT_EQ("", UnrestoredTerminal(session));
}

TEST(StandardError, NamesThePrinterThatCannotBeOpenedBelowTheScreen)
{
    WorkDir dir;
    CopyExample(dir, "GLIM.KEY");
    RunOptions options = GlimprintIn(dir);
    // The directory does not exist, so opening the printer fails whatever rights the user has.
    options.env.push_back("LPT1=/no/such/dir/lpt");
    PtySession session;
    std::string why;
    ASSERT_TRUE(StartSession(session, options, why)) << why;
    ASSERT_TRUE(WaitForExit(session)) << ScreenText(session);
    EXPECT_TRUE(ExitedWith(session.exitStatus, 3)) << DescribeExit(session.exitStatus);
    // The line break between the two messages is split: its \r closes the first text and its \n
    // opens the second, which pins the end of one line and the start of the other.
    ExpectAfterTheRestore(session, {"Runtime error 003 at OpenPrinter.\r",
                                    "\nglimprint: /no/such/dir/lpt: No such file or directory\r\n"});
}

TEST_F(OrvinstTerminal, ARefusedPatchKeepsItsConsoleTextAndSaysWhyBelowTheScreen)
{
    // Without a write bit the file can still be read, so the menu comes up as usual and the
    // refusal shows only after y.
    fs::permissions(dir.path / "ORV.EXE", fs::perms::owner_read);
    std::string why;
    ASSERT_TRUE(StartAtMenu(session, OrvinstIn(dir), why)) << why;
    SendKeys(session, "\x1b");
    // The visible cursor tells that the question is waiting; y sent earlier could go to the menu
    // instead.
    ASSERT_TRUE(WaitUntil(session, [&] { return session.cursor.visible; })) << ScreenText(session);
    SendKeys(session, "y");
    ASSERT_TRUE(WaitForExit(session)) << ScreenText(session);
    EXPECT_TRUE(ExitedWith(session.exitStatus, 1)) << DescribeExit(session.exitStatus);
    // The console says "not found" for a refused write as well; the real reason goes to standard
    // error, checked next.
    EXPECT_NE(ScreenText(session).find("ORV.EXE not found in current directory"), std::string::npos)
        << ScreenText(session);
    ExpectAfterTheRestore(session, {"\norvinst: ORV.EXE: Read-only file\r\n"});
}
}  // namespace
