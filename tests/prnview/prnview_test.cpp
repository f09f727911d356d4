// The real prnview on files and pipes, read back as a user's tools read its
// documents, and glimprint printing into it through LPT1.
#include <gtest/gtest.h>

#include "piped_run.h"
#include "readback.h"
#include "work_dir.h"

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// A stream of a megabyte in a sanitizer build on a loaded machine.
constexpr milliseconds longRun{120000};

// The sanitizers keep memory of their own: no bound on the program's holds.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// GCC announces the address sanitizer with a macro, Clang through __has_feature. The second test
// sits in an #if of its own, since a preprocessor without __has_feature could not parse the call
// on a shared line.
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

// The largest of the children this test has reaped, in KB.
long PeakOfChildren()
{
    // RUSAGE_CHILDREN counts children that have been waited for, and ru_maxrss is the largest
    // single one, not their sum. The figure never falls within a process, so a bound checked after
    // several runs holds for all of them.
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    return children.ru_maxrss;
}

// Maps names to contents, one level deep. Whatever is not a regular file is entered as "(dir)"
// without being opened, so a FIFO in the directory cannot block the test. Two snapshots compare
// equal only if no file was added, removed or altered.
std::map<std::string, std::string> Snapshot(const fs::path& dir)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = entry.is_regular_file() ? ReadFile(entry.path()) : "(dir)";
    return files;
}

// Splits at '\n' only: a '\r' or form feed stays in its line, and a last line without '\n' still
// counts.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// gtest builds a new fixture for each test, so each starts with a directory of its own. Tests pass
// relative names to the program and read the results back under dir.path.
class Prnview : public testing::Test {
protected:
    // The input goes to the program's standard input, empty unless given. Commands that read a
    // named file leave it out or pass "" to reach the timeout parameter.
    PipedRun Run(std::vector<std::string> args, std::string_view input = "", milliseconds timeout = waitLimit)
    {
        RunOptions options = ProgramIn(PRNVIEW_PATH, dir.path.string());
        options.args = std::move(args);
        return RunPiped(options, input, timeout);
    }
    // Writes the stream into the directory and renders it to out.pdf.
    PdfDocument Rendered(std::string_view stream)
    {
        // in.prn and out.pdf are overwritten by each call, so a test may render many streams in
        // turn. -q keeps warnings out of the way. The check below is an EXPECT because gtest's
        // ASSERT macros need a function returning void; after a failure the caller still gets
        // whatever ReadPdf makes of out.pdf.
        WriteFile(dir.path / "in.prn", stream);
        PipedRun run = Run({"-q", "-o", "out.pdf", "in.prn"});
        EXPECT_TRUE(ExitedWith(run.status, 0)) << DescribeExit(run.status) << run.err;
        return ReadPdf(dir.path / "out.pdf");
    }

    WorkDir dir;
};

// Points from the sheet's corner: the head's home is 0.25 in (18 pt) in.
TEST_F(Prnview, CharactersStandAtThePitchAndPositionOfTheirCommands)
{
    // Distances are in points. left is the left edge of the word's first character, pitch the step
    // from one character to the next, and topBelowFirstLine the drop from the line on which a
    // plain "Pica" stands.
    struct Case {
        std::string stream;
        std::u32string word;
        double left, pitch, topBelowFirstLine;
    };
    // Worked values: ESC $ 0x3C is 60/60 in, so 18 + 72 = 90. The tab goes to column 8: 18 + 8 x
    // 7.2 = 75.6. ESC l 5 gives 18 + 5 x 7.2 = 54. ESC 3 0x24 is 36/216 in = 12 pt a line, ESC J
    // 0x6C is 108/216 in = 36 pt. ESC c 0x2D is 45/360 in = 9 pt. Literals are split where a hex
    // escape would swallow the next letter or digit, and the s suffix keeps the NUL bytes that a
    // plain literal would end at.
    const Case cases[] = {
        {"Pica", U"Pica", 18, 7.2, 0},
        {"\x1bM" "Elite", U"Elite", 18, 6.0, 0},
        {"\x1bg" "Fifteen", U"Fifteen", 18, 4.8, 0},
        {"\x0f" "Condensed", U"Condensed", 18, 4.2, 0},
        {"\x1bM\x0f" "Twenty", U"Twenty", 18, 3.6, 0},
        {"\x0e" "Wide", U"Wide", 18, 14.4, 0},
        {"\x1bW\x01" "Wider", U"Wider", 18, 14.4, 0},
        {"\x1b \x01" "Gap", U"Gap", 18, 7.8, 0},
        {"\x1b$\x3c\x00" "Inch"s, U"Inch", 90, 7.2, 0},
        {"\x1bl\x05" "\r\n" "Margin", U"Margin", 54, 7.2, 12},
        {"\x09" "Tab", U"Tab", 75.6, 7.2, 0},
        {"A\r\nSecond", U"Second", 18, 7.2, 12},
        {"\x1b" "0A\nEighth", U"Eighth", 18, 7.2, 9},
        {"\x1b" "3\x24" "A\n\nTwice", U"Twice", 18, 7.2, 24},
        {"\x1bJ\x6c" "Down", U"Down", 18, 7.2, 36},
        // ESC/P 2: ESC $ in ESC ( U's unit (720/360 in), ESC ( $, ESC ( V,
        // ESC X's pitch and ESC c's advance.
        {"\x1b(U\x01\x00\x0a\x1b$\xd0\x02" "Two"s, U"Two", 162, 7.2, 0},
        {"\x1b($\x04\x00\x68\x01\x00\x00" "Abs"s, U"Abs", 90, 7.2, 0},
        {"\x1b(V\x02\x00\x68\x01" "Vert"s, U"Vert", 18, 7.2, 72},
        {"\x1bX\x1e\x00\x00" "Twelve"s, U"Twelve", 18, 6.0, 0},
        {"\x1b" "c\x2d\x00" "Motion"s, U"Motion", 18, 9.0, 0},
    };
    // Tops are measured against this word rather than against a fixed number, so the test does not
    // depend on how far above the baseline the reader puts a character's top.
    const PdfDocument first = Rendered("Pica");
    ASSERT_EQ(1u, first.pages.size());
    ASSERT_FALSE(first.pages[0].words.empty());
    const double firstTop = first.pages[0].words[0].chars[0].top;
    for (const Case& c : cases) {
        const PdfDocument pdf = Rendered(c.stream);
        ASSERT_EQ(1u, pdf.pages.size()) << c.stream;
        const Word* word = FindWord(pdf.pages[0], c.word);
        ASSERT_NE(word, nullptr) << c.stream << " reads " << testing::PrintToString(PageText(pdf.pages[0]));
        // Each character is checked against the word's start, not against its neighbour, so small
        // errors in the advance add up and show. The third letter of "Tab" must stand at 75.6 + 2
        // x 7.2 = 90.
        for (std::size_t i = 0; i < word->chars.size(); ++i)
            EXPECT_NEAR(word->chars[i].left, c.left + static_cast<double>(i) * c.pitch, 0.5) << c.stream << " " << i;
        EXPECT_NEAR(word->chars[0].top - firstTop, c.topBelowFirstLine, 0.5) << c.stream;
        // 612 x 792 pt is 8.5 x 11 in, the sheet used when no paper size is given; no command in
        // the table may change it.
        EXPECT_NEAR(pdf.pages[0].width, 612, 0.1);
        EXPECT_NEAR(pdf.pages[0].height, 792, 0.1);
    }
}

// 66 lines of 1/6 in fill an 11 in sheet: line 9999 is line 33 of sheet 152.
TEST_F(Prnview, TenThousandLinesDoNotDrift)
{
    std::string stream;
    // Every line carries its own number, so a word found on a sheet proves which line landed
    // there. 10000 / 66 is 151.5, hence 152 sheets.
    for (int n = 0; n < 10000; ++n) stream += "L" + std::to_string(n) + "\r\n";
    const PdfDocument pdf = Rendered(stream);
    ASSERT_EQ(152u, pdf.pages.size());
    // 151 full sheets hold 9,966 lines, and 9999 - 9966 = 33, so L9999 must stand exactly where
    // L33 does on the first sheet. An error of only 0.001 pt a line would come to about 10 pt by
    // then, a thousand times the tolerance.
    const Word* early = FindWord(pdf.pages[0], U"L33");
    const Word* late = FindWord(pdf.pages[151], U"L9999");
    ASSERT_TRUE(early && late);
    EXPECT_NEAR(late->chars[0].top, early->chars[0].top, 0.01);
    EXPECT_NEAR(late->chars[0].left, early->chars[0].left, 0.01);
}

TEST_F(Prnview, WritesTheDocumentBesideItsInputOrWhereItIsTold)
{
    // The input lies in a subdirectory to tell "beside the input" from "in the current directory":
    // LPT1.PRN must give captures/LPT1.pdf, the extension replaced and the folder kept.
    fs::create_directory(dir.path / "captures");
    WriteFile(dir.path / "captures/LPT1.PRN", "Hello\r\n");
    PipedRun beside = Run({"captures/LPT1.PRN"});
    ASSERT_TRUE(ExitedWith(beside.status, 0)) << DescribeExit(beside.status) << beside.err;
    EXPECT_EQ("", beside.err);
    const PdfDocument pdf = ReadPdf(dir.path / "captures/LPT1.pdf");
    ASSERT_EQ(1u, pdf.pages.size());
    EXPECT_EQ(U"Hello", PageText(pdf.pages[0]));
    // The two entries are the capture and its PDF.
    EXPECT_EQ(2u, Snapshot(dir.path / "captures").size()) << "no temporary file is left";

    // From standard input to standard output, as a pipe's last command.
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"-o", "-"}, {"-"}}) {
        // No arguments, an output of "-" and an input of "-" all mean the same here: read standard
        // input, write the PDF to standard output.
        PipedRun piped = Run(args, "Piped\r\n");
        ASSERT_TRUE(ExitedWith(piped.status, 0)) << DescribeExit(piped.status) << piped.err;
        const PdfDocument out = ReadPdfBytes(piped.out);
        ASSERT_EQ(1u, out.pages.size());
        EXPECT_EQ(U"Piped", PageText(out.pages[0]));
    }

    // A device is written in place, never renamed over.
    PipedRun toDevice = Run({"-o", "/dev/null", "captures/LPT1.PRN"});
    // Renaming a finished file over /dev/null would succeed for root and leave a regular file in
    // the device's place; the check after this one would catch that.
    EXPECT_TRUE(ExitedWith(toDevice.status, 0)) << DescribeExit(toDevice.status) << toDevice.err;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A terminal takes no PDF, and no one types a printer's stream into one.
TEST_F(Prnview, ATerminalAsStandardInputOrOutputIsAWrongCommandLine)
{
    // terminalIn chooses which end is the terminal: standard input if true, standard output if
    // false. The other end is a plain file or /dev/null, so only one of the two refusals can
    // apply.
    struct Case {
        bool terminalIn;
        std::string err;
    };
    const Case cases[] = {
        {false, "prnview: standard output is a terminal: name the output with -o\n"},
        {true, "prnview: standard input is a terminal: name the file to read\n"},
    };
    for (const Case& c : cases) {
        // A new pseudo-terminal for each case, as both its ends are closed at the end of the
        // loop's body.
        PtyPair pty;
        std::string error;
        ASSERT_TRUE(OpenPty(pty, 25, 80, error)) << error;
        const std::string errPath = (dir.path / "stderr.txt").string();
        const std::string outPath = (dir.path / "stdout.txt").string();
        // Replaces descriptors 0, 1 and 2, so it is for the child to run, not the test itself.
        // Standard error always goes to a file, which lets the message be read apart from anything
        // sent to the terminal. A false result means that some descriptor could not be set up.
        auto connect = [&] {
            const int in = c.terminalIn ? pty.slave : open("/dev/null", O_RDONLY);
            const int out = c.terminalIn ? open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644) : pty.slave;
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            return in >= 0 && out >= 0 && err >= 0 && dup2(in, 0) == 0 && dup2(out, 1) == 1 && dup2(err, 2) == 2;
        };
        RunOptions options = ProgramIn(PRNVIEW_PATH, dir.path.string());
        const pid_t pid = SpawnChild(options, connect, error);
        ASSERT_GT(pid, 0) << error;
        // The pair stays open until the child has ended: closing the master earlier would hang up
        // the terminal under it and could change how it exits.
        const std::optional<ExitStatus> status = WaitForChild(pid, waitLimit);
        close(pty.master);
        close(pty.slave);
        // Status 2 stands for a wrong command line; a run that fails later, on its files, ends
        // with 1.
        EXPECT_TRUE(ExitedWith(status, 2)) << DescribeExit(status);
        // rfind with position 0 asks whether the text starts with the message; more may follow it.
        EXPECT_EQ(0u, ReadFile(errPath).rfind(c.err, 0)) << ReadFile(errPath);
        // outPath is only created when the terminal is on the input side. There it must stay
        // empty: nothing is written before the refusal.
        if (c.terminalIn) {
            EXPECT_EQ("", ReadFile(outPath));
        }
    }
}

TEST_F(Prnview, PicturesAreOneFileASheetWithTheDotsAndRules)
{
    // Two columns of 8 dots at 60 dpi, then underlined text, then a sheet
    // with one character. At 144 dpi: dots 4.8 x 16 px at (36, 36).
    WriteFile(dir.path / "in.prn", "\x1bK\x02\x00\xff\xff\r\n\x1b-\x01" "Under\x1b-\x00\x0c" "B"s);
    // No -f here: the format comes from the extension. With pictures the name is a pattern, so
    // sheet.png gives sheet-1.png and sheet-2.png, and no file of the plain name may appear.
    PipedRun run = Run({"-o", "sheet.png", "in.prn"});
    ASSERT_TRUE(ExitedWith(run.status, 0)) << DescribeExit(run.status) << run.err;
    EXPECT_FALSE(fs::exists(dir.path / "sheet.png"));
    EXPECT_FALSE(fs::exists(dir.path / "sheet-3.png"));
    const Picture first = ReadPng(dir.path / "sheet-1.png");
    const Picture second = ReadPng(dir.path / "sheet-2.png");
    // At 144 dpi, 8.5 x 144 = 1224 and 11 x 144 = 1584.
    ASSERT_EQ(1224, first.width);
    ASSERT_EQ(1584, first.height);
    ASSERT_EQ(1224, second.width);
    const Rgb white{255, 255, 255}, black{0, 0, 0};
    // The home position is 0.25 x 144 = 36 px from both edges. Two columns at 60 dpi are 2 x 2.4 =
    // 4.8 px wide, ending at 40.8, and eight dots at 72 dpi are 16 px high, ending at 52. The
    // window reaches past the block on all sides, so a shifted or oversized block fails on pixels
    // that should be white.
    for (int y = 34; y < 55; ++y) {
        for (int x = 34; x < 44; ++x) {
            if (x == 36 || x == 40 || x == 41 || y == 36 || y == 52) continue;  // partly covered at the edges
            const bool dot = x > 36 && x < 40 && y > 36 && y < 52;
            EXPECT_EQ(first.At(x, y), dot ? black : white) << x << "," << y;
        }
    }
    // The underline: a row of black under the five cells of "Under", 72 px.
    int longestRun = 0;
    // The second line starts 1/6 in = 24 px below the first, at row 60, and its underline falls
    // within the rows scanned here.
    for (int y = 60; y < 90; ++y) {
        int run = 0;
        // run drops to 0 at any pixel that is not pure black, so at the row's end it holds only
        // the black that reaches the last of the 72 columns. Strokes of letters are far too short
        // to pass for the rule.
        for (int x = 36; x < 36 + 72; ++x) run = first.At(x, y) == black ? run + 1 : 0;
        longestRun = std::max(longestRun, run);
    }
    // Five double-checked cells of 10 cpi text make 5 x 14.4 = 72 px; two pixels are allowed for
    // edges that are only partly covered.
    EXPECT_GE(longestRun, 70);

    // The same stream and numbering again, for SVG: two sheets, two files.
    PipedRun svg = Run({"-f", "svg", "-o", "sheet.svg", "in.prn"});
    ASSERT_TRUE(ExitedWith(svg.status, 0)) << DescribeExit(svg.status) << svg.err;
    EXPECT_TRUE(ReadSvg(dir.path / "sheet-1.svg").wellFormed);
    EXPECT_TRUE(ReadSvg(dir.path / "sheet-2.svg").wellFormed);
    EXPECT_FALSE(fs::exists(dir.path / "sheet-3.svg"));
}

TEST_F(Prnview, WarnsOncePerKindWithTheOffset)
{
    // Offsets count from 0: A and B are 0 and 1, the first ESC 0x9B is at 2, C at 4, the second
    // ESC 0x9B at 5, ESC STX at 8 and ESC K at 11. The one at 5 is of a kind already reported, so
    // it gives no second line. ESC K announces 0x10 = 16 columns but only one byte follows.
    const std::string stream = "AB\x1b\x9b" "C\x1b\x9b" "D\x1b\x02" "E\x1bK\x10\x00\x01"s;
    WriteFile(dir.path / "in.prn", stream);
    PipedRun run = Run({"in.prn"});
    ASSERT_TRUE(ExitedWith(run.status, 0)) << DescribeExit(run.status) << run.err;
    EXPECT_EQ("prnview: offset 2: ESC 0x9B not known, skipped\n"
              "prnview: offset 8: ESC STX not known, skipped\n"
              "prnview: offset 11: ESC K cut off by the end of the input, dropped\n",
              run.err);
    // All five letters survive: an unknown command costs its own two bytes and never the character
    // after it.
    const PdfDocument pdf = ReadPdf(dir.path / "in.pdf");
    ASSERT_EQ(1u, pdf.pages.size());
    EXPECT_EQ(U"ABCDE", PageText(pdf.pages[0]));

    PipedRun quiet = Run({"-q", "in.prn"});
    EXPECT_TRUE(ExitedWith(quiet.status, 0)) << DescribeExit(quiet.status);
    EXPECT_EQ("", quiet.err);

    // A reset, a line end, a NUL and a BEL leave no mark on paper. That is no failure: the status
    // is 0 and the PDF still has one blank sheet, since a document needs a page.
    PipedRun nothing = Run({"-o", "empty.pdf"}, "\x1b@\r\n\x00\x07"s);
    ASSERT_TRUE(ExitedWith(nothing.status, 0)) << DescribeExit(nothing.status) << nothing.err;
    EXPECT_EQ("prnview: nothing printed\n", nothing.err);
    EXPECT_EQ(1u, ReadPdf(dir.path / "empty.pdf").pages.size());
}

TEST_F(Prnview, AFailedRunLeavesNoFileAndTheOldOneWhole)
{
    WriteFile(dir.path / "in.prn", "Text\r\n");
    WriteFile(dir.path / "out.pdf", "the old document");
    fs::create_directory(dir.path / "sub");
    // args is the whole command line, code the expected exit status: 1 where files, devices or
    // sheets are the trouble, 2 where the command line itself is wrong.
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;  // its start
    };
    // The rows cover a missing input, directories on either side, a folder that does not exist, a
    // device that is always full, output onto the input, bad options and a --pages range past the
    // end. Where no -o is given, the message names the derived output: in.prn gives in.pdf.
    const Case cases[] = {
        {{"missing.prn"}, 1, "prnview: missing.prn: No such file or directory\n"},
        {{"-o", "out.pdf", "sub"}, 1, "prnview: sub: Is a directory\n"},
        {{"-o", "nodir/out.pdf", "in.prn"}, 1, "prnview: nodir/out.pdf: No such file or directory\n"},
        {{"-o", "sub", "in.prn"}, 1, "prnview: sub: Is a directory\n"},
        {{"-o", "sub/", "in.prn"}, 1, "prnview: sub/: Is a directory\n"},
        {{"-o", "/dev/full", "in.prn"}, 1, "prnview: /dev/full: No space left on device\n"},
        {{"-f", "pdf", "-o", "in.prn", "in.prn"}, 1, "prnview: in.prn: is the input too"},
        {{"-x", "in.prn"}, 2, "prnview: unknown option -x\nUsage: prnview [OPTIONS] [FILE|-]\n"},
        {{"-o", "-", "-f", "png", "in.prn"}, 2, "prnview: PNG and SVG are one file per sheet"},
        {{"-o", "out.jpg", "in.prn"}, 2, "prnview: the extension of out.jpg names no format: give -f pdf, png or svg\n"},
        {{"--pages", "2-3", "in.prn"}, 1, "prnview: in.pdf: no sheet in --pages 2-3: the stream gives 1\n"},
        {{"--pages", "2", "-f", "png", "-o", "p.png", "in.prn"}, 1, "prnview: p.png: no sheet in --pages 2"},
    };
    // Taken once, before all cases, so a stray file or a changed out.pdf fails the case that made
    // it. The contents are compared too: "the old document" must still be there after the cases
    // that aimed at out.pdf.
    const auto before = Snapshot(dir.path);
    for (const Case& c : cases) {
        PipedRun run = Run(c.args);
        const std::string shown = testing::PrintToString(c.args);
        EXPECT_TRUE(ExitedWith(run.status, c.code)) << shown << ": " << DescribeExit(run.status);
        // Only the start is compared, over the length of the expected text; an empty err of the
        // run would therefore fail.
        EXPECT_EQ(c.err, run.err.substr(0, c.err.size())) << shown;
        EXPECT_EQ(before, Snapshot(dir.path)) << shown;
    }
}

TEST_F(Prnview, BrokenAndRandomStreamsGiveADocumentAndWarnings)
{
    // The seed is fixed and the sequence of mt19937 is laid down by the standard, so the noise is
    // the same on every run and a failure can be repeated.
    std::mt19937 random(11);
    std::string noise(1 << 20, '\0');
    for (char& byte : noise) byte = static_cast<char>(random() & 0xFF);
    // The image announces 0x7FFF = 32,767 columns and brings two; ESC 3 lacks its one argument.
    // Both floods are 1 MiB long, which is why the runs get the longer time limit.
    const std::pair<std::string, std::string> streams[] = {
        {"random", noise},
        {"truncated image", "Hi\x1bK\xff\x7f\x01\x02"s},
        {"truncated command", "Hi\x1b" "3"},
        {"NUL flood", "Hi" + std::string(1 << 20, '\0')},
    };
    // Damage in the stream is never an error of the run: every stream must end with status 0 and a
    // PDF that opens and has at least one sheet.
    for (const auto& [name, stream] : streams) {
        PipedRun run = Run({"-o", "out.pdf"}, stream, longRun);
        ASSERT_TRUE(ExitedWith(run.status, 0)) << name << ": " << DescribeExit(run.status) << run.err;
        const PdfDocument pdf = ReadPdf(dir.path / "out.pdf");
        ASSERT_TRUE(pdf.opened) << name;
        ASSERT_GE(pdf.pages.size(), 1u) << name;
        // NULs are passed over in silence, so the flood of them is the one stream from which no
        // warning is demanded.
        if (name != "NUL flood") {
            EXPECT_NE(run.err.find("prnview: offset "), std::string::npos) << name;
        }
        // What the noise prints is not known beforehand. In the others "Hi" comes before the
        // damage and must be all that is shown, with no stray characters from the broken command.
        if (name != "random") {
            EXPECT_EQ(U"Hi", PageText(pdf.pages[0])) << name;
        }
        const std::vector<std::string> lines = Lines(run.err);
        // A set drops duplicates, so equal sizes mean that no warning came twice, however often
        // the noise held the same kind of fault.
        EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size()) << name << " repeats";
    }
}

// A flood of images in every mode and ink, 65,535 columns every fiftieth,
// with head moves that make each sheet's grid as fine as a unit: every
// format stays within the cells a sheet may hold (64 MB, what four inks at
// 1440 x 720 dpi take on a legal sheet) and the renderer's copy of them.
// The sanitizers' own memory would not.
TEST_F(Prnview, AFloodOfImagesStaysWithinTheSheetsBudget)
{
    if (sanitized) GTEST_SKIP() << "the sanitizers keep memory of their own";
    std::mt19937 random(7);
    // Modes below 32 take one byte a column (8 dots), those from 32 on take three (24 dots); the
    // loop that writes the data relies on that split.
    const int modes[] = {0, 1, 2, 3, 4, 5, 6, 7, 32, 33, 38, 39, 40};
    std::string flood;
    // Every fiftieth image is a long one, thirty in all. As 50 and 13 share no factor, the long
    // ones also go through all the modes: 12 of them have three bytes a column and 18 have one,
    // about 3.5 MB of data together.
    for (int i = 0; i < 1500; ++i) {
        const int mode = modes[i % 13], columns = i % 50 == 0 ? 65535 : 300;
        flood += "\x1br" + std::string(1, char(i % 7)) + "\x1b\\" + std::string(1, char(i % 5)) + '\0';
        // The count goes low byte first: 300 is 0x2C 0x01, and 65,535 is 0xFF 0xFF. It must match
        // the data written next, or the rest of the stream would be read as commands.
        flood += "\x1b*" + std::string(1, char(mode)) + char(columns & 0xFF) + char(columns >> 8);
        for (int b = 0; b < columns * (mode >= 32 ? 3 : 1); ++b) flood += char(random() & 0xFF);
        // ESC J moves the paper by 1 to 3 units of 1/216 in, so the images overlap heavily. Only
        // every seventh is followed by a carriage return; the rest go on from where the head
        // stopped.
        flood += "\x1bJ" + std::string(1, char(1 + i % 3)) + (i % 7 == 0 ? "\r" : "");
    }
    WriteFile(dir.path / "flood.prn", flood);
    for (const char* output : {"flood.pdf", "flood.png", "flood.svg"}) {
        PipedRun run = Run({"-q", "-o", output, "flood.prn"}, "", longRun);
        ASSERT_TRUE(ExitedWith(run.status, 0)) << output << ": " << DescribeExit(run.status) << run.err;
    }
    // The limit comes to 3 x 64 MB = 192 MB: one share for the sheet's cells, one for the
    // renderer's copy and one for everything else in the program.
    constexpr long sheetBudgetKilobytes = 64 * 1024;
    EXPECT_LT(PeakOfChildren(), 3 * sheetBudgetKilobytes) << "KB";
}

// A few dots in colour on 200 x 200 in at 80 dpi: a picture of 16,000 x
// 16,000 pixels, a gigabyte as one RGB surface and a quarter of one in
// grey, drawn a band at a time in a few megabytes either way.
TEST_F(Prnview, APictureOfLargePaperIsDrawnInBands)
{
    if (sanitized) GTEST_SKIP() << "the sanitizers keep memory of their own";
    // The length is given because the bytes hold a NUL, at which a string made from the bare
    // literal would end.
    const std::string dots("\x1bK\x02\x00\xff\xff", 6);
    WriteFile(dir.path / "colour.prn", "\x1br\x02" + dots);
    WriteFile(dir.path / "grey.prn", dots);
    // Grey must come before colour: the peak covers all children so far, so a colour run made
    // first would count against the grey one as well.
    for (const char* name : {"grey", "colour"}) {
        PipedRun run = Run({"-q", "--paper", "200x200in", "--dpi", "80", "-o", std::string(name) + ".png",
                            std::string(name) + ".prn"},
                           "", longRun);
        ASSERT_TRUE(ExitedWith(run.status, 0)) << name << ": " << DescribeExit(run.status) << run.err;
        const fs::path picture = dir.path / (std::string(name) + "-1.png");
        // In PNG, colour type 0 is greyscale and 2 is RGB. A stream without colour must get the
        // smaller form.
        EXPECT_EQ(PngColourType(picture), name == std::string("grey") ? 0 : 2);
        // The size, from the header.
        const std::string head = ReadFile(picture).substr(16, 8);
        // A PNG starts with 8 bytes of signature, then the length and name of its first chunk, so
        // width and height stand at bytes 16 to 23, high byte first. 200 in x 80 dpi = 16,000 =
        // 0x3E80. Reading the header spares the test from decoding the whole picture.
        EXPECT_EQ(std::string("\0\0\x3e\x80\0\0\x3e\x80", 8), head) << name;
        // 32 MB is far below the 256 MB that even one byte a pixel would take for 16,000 x 16,000,
        // so a picture held whole cannot pass.
        EXPECT_LT(PeakOfChildren(), 32 * 1024) << name << ", KB";
    }
}

TEST_F(Prnview, DevicesAndFifosAreWrittenInPlaceAndLinksFollowed)
{
    WriteFile(dir.path / "one.prn", "One\r\n");
    WriteFile(dir.path / "two.prn", "One\fTwo\r\n");
    // One sheet as a picture into a pipe, as a viewer's command would read it.
    PipedRun png = Run({"-f", "png", "-o", "/dev/stdout", "one.prn"});
    ASSERT_TRUE(ExitedWith(png.status, 0)) << DescribeExit(png.status) << png.err;
    EXPECT_EQ("\x89PNG\r\n\x1a\n", png.out.substr(0, 8));
    EXPECT_FALSE(fs::exists("/dev/stdout-1.png") || fs::exists("/dev/stdout-1"));
    // Two sheets cannot share one device as pictures, so the run is refused with status 1, though
    // the same command with a file name would give two files.
    PipedRun many = Run({"-f", "svg", "-o", "/dev/null", "two.prn"});
    EXPECT_TRUE(ExitedWith(many.status, 1)) << DescribeExit(many.status);
    EXPECT_EQ("prnview: /dev/null: a device or FIFO takes one sheet as a picture: name a file, or one "
                        "sheet with --pages\n", many.err);
    EXPECT_FALSE(fs::exists("/dev/null-1") || fs::exists("/dev/null-2"));
    // --pages brings the same stream down to one sheet, and then the pipe is accepted.
    PipedRun second = Run({"-f", "svg", "-o", "/dev/stdout", "--pages", "2", "two.prn"});
    ASSERT_TRUE(ExitedWith(second.status, 0)) << DescribeExit(second.status) << second.err;
    EXPECT_NE(second.out.find("<svg"), std::string::npos);

    // A FIFO: its reader gets the PDF, and nothing is made beside it.
    ASSERT_EQ(0, mkfifo((dir.path / "pipe").c_str(), 0600));
    // O_NONBLOCK lets the reading end open at once, with no writer there yet. It has to be open
    // before the run starts, or the program's own open for writing would wait for a reader.
    const int reader = open((dir.path / "pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const auto before = Snapshot(dir.path);
    PipedRun fifo = Run({"-f", "svg", "-o", "pipe", "one.prn"});
    ASSERT_TRUE(ExitedWith(fifo.status, 0)) << DescribeExit(fifo.status) << fifo.err;
    std::string got(1 << 16, '\0');
    // Read only after the program has ended, so its whole output had to fit in the FIFO's buffer;
    // the one-line sheet is small enough for that.
    const ssize_t length = read(reader, got.data(), got.size());
    close(reader);
    ASSERT_GT(length, 0);
    EXPECT_NE(got.substr(0, static_cast<std::size_t>(length)).find("<svg"), std::string::npos);
    EXPECT_EQ(before, Snapshot(dir.path));

    // A link to the document: the file it names is replaced, the link stays.
    fs::create_directory(dir.path / "docs");
    WriteFile(dir.path / "docs/real.pdf", "the old document");
    // A relative target is resolved from the folder that holds the link. docs/new.pdf does not
    // exist yet: the second link dangles, and writing through it must create the file.
    fs::create_symlink("docs/real.pdf", dir.path / "link.pdf");
    fs::create_symlink("docs/new.pdf", dir.path / "dangling.pdf");
    for (const char* link : {"link.pdf", "dangling.pdf"}) {
        PipedRun linked = Run({"-o", link, "one.prn"});
        ASSERT_TRUE(ExitedWith(linked.status, 0)) << DescribeExit(linked.status) << linked.err;
        // Renaming a finished file onto the link's own name would turn the link into a regular
        // file, which this catches.
        EXPECT_TRUE(fs::is_symlink(dir.path / link)) << link;
    }
    for (const char* target : {"docs/real.pdf", "docs/new.pdf"}) {
        const PdfDocument pdf = ReadPdf(dir.path / target);
        ASSERT_EQ(1u, pdf.pages.size()) << target;
        EXPECT_EQ(U"One", PageText(pdf.pages[0]));
    }
    // The two are real.pdf and new.pdf.
    EXPECT_EQ(2u, Snapshot(dir.path / "docs").size()) << "no temporary file is left";
}

// A FIFO's reader of a picture gets its one sheet or nothing at all: the
// first sheet waits until the stream shows that no second follows.
TEST_F(Prnview, AFifoRefusesSeveralSheetsBeforeAByteIsWritten)
{
    WriteFile(dir.path / "two.prn", "One\fTwo\r\n");
    ASSERT_EQ(0, mkfifo((dir.path / "pipe").c_str(), 0600));
    for (const char* format : {"png", "svg"}) {
        // Opened anew for each format, and before the run, so that the program finds a reader and
        // gets as far as the sheets.
        const int reader = open((dir.path / "pipe").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        PipedRun run = Run({"-f", format, "-o", "pipe", "two.prn"});
        EXPECT_TRUE(ExitedWith(run.status, 1)) << format << ": " << DescribeExit(run.status);
        EXPECT_EQ("prnview: pipe: a device or FIFO takes one sheet as a picture: name a file, or one sheet with "
                  "--pages\n",
                  run.err);
        char byte = 0;
        // A read of 0 is the end of the file: the FIFO is empty and no writer is left. Bytes would
        // give 1, and a writer still holding it open would give -1 on this non-blocking
        // descriptor.
        EXPECT_EQ(0, read(reader, &byte, 1)) << format << ": the reader got bytes";
        close(reader);
    }
}

// A replaced output keeps the mode of the file it replaces: a private file
// stays private, a read-only one read-only; a new one gets the usual mode.
TEST_F(Prnview, AReplacedOutputKeepsItsMode)
{
    WriteFile(dir.path / "two.prn", "One\fTwo\r\n");
    // output is what -o is given and file the one that already exists when the run starts. They
    // differ for pictures, where the second sheet of page.svg is page-2.svg.
    const struct {
        const char* output;
        const char* file;
        fs::perms perms;
    } cases[] = {
        {"out.pdf", "out.pdf", fs::perms(0600)},
        {"out.pdf", "out.pdf", fs::perms(0444)},
        {"page.png", "page-1.png", fs::perms(0600)},
        {"page.svg", "page-2.svg", fs::perms(0444)},
    };
    // The order of the two out.pdf rows matters: the first leaves it at 0600, so the second can
    // still write "old" into it before making it read-only. The other way round, only root could.
    for (const auto& c : cases) {
        WriteFile(dir.path / c.file, "old");
        fs::permissions(dir.path / c.file, c.perms);
        PipedRun run = Run({"-q", "-o", c.output, "two.prn"});
        ASSERT_TRUE(ExitedWith(run.status, 0)) << c.file << ": " << DescribeExit(run.status) << run.err;
        EXPECT_EQ(c.perms, fs::status(dir.path / c.file).permissions()) << c.file;
        // Without this check, a run that left the old file alone would pass for one that kept its
        // mode.
        EXPECT_NE("old", ReadFile(dir.path / c.file)) << c.file;
    }
    // umask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t mask = umask(0);
    umask(mask);
    // In the last case only page-2.svg was there before, so page-1.svg was newly made: with a mask
    // of 022 it gets 0644.
    EXPECT_EQ(fs::perms(0666 & ~mask), fs::status(dir.path / "page-1.svg").permissions());
}

TEST_F(Prnview, PagesAndLongBlankRunsChooseTheSheetsDrawn)
{
    WriteFile(dir.path / "three.prn", "One\fTwo\fThree\r\n");
    // Choosing sheets is no cause for a warning, and the PDF holds only those chosen: Two is its
    // first page.
    PipedRun pages = Run({"--pages", "2-3", "-o", "out.pdf", "three.prn"});
    ASSERT_TRUE(ExitedWith(pages.status, 0)) << DescribeExit(pages.status) << pages.err;
    EXPECT_EQ("", pages.err);
    PdfDocument pdf = ReadPdf(dir.path / "out.pdf");
    ASSERT_EQ(2u, pdf.pages.size());
    EXPECT_EQ(U"Two", PageText(pdf.pages[0]));
    EXPECT_EQ(U"Three", PageText(pdf.pages[1]));
    // Pictures keep their sheets' numbers.
    PipedRun picture = Run({"--pages", "3-", "-o", "sheet.png", "three.prn"});
    ASSERT_TRUE(ExitedWith(picture.status, 0)) << DescribeExit(picture.status) << picture.err;
    EXPECT_TRUE(fs::exists(dir.path / "sheet-3.png"));
    EXPECT_FALSE(fs::exists(dir.path / "sheet-1.png") || fs::exists(dir.path / "sheet-2.png"));

    // Fifty form feeds between two lines: two blank sheets are kept.
    WriteFile(dir.path / "feeds.prn", "One" + std::string(50, '\f') + "Two\r\n");
    // The first feed ends the sheet of "One" and "Two" lands on sheet 51, which leaves 49 blank
    // ones between. Two are kept and 47 dropped, so the PDF has 1 + 2 + 1 = 4 pages.
    PipedRun feeds = Run({"-o", "out.pdf", "feeds.prn"});
    ASSERT_TRUE(ExitedWith(feeds.status, 0)) << DescribeExit(feeds.status) << feeds.err;
    EXPECT_EQ("prnview: 47 blank sheets left out (more than 2 in a row)\n", feeds.err);
    pdf = ReadPdf(dir.path / "out.pdf");
    ASSERT_EQ(4u, pdf.pages.size());
    EXPECT_EQ(U"One", PageText(pdf.pages[0]));
    EXPECT_EQ(U"", PageText(pdf.pages[1]));
    EXPECT_EQ(U"Two", PageText(pdf.pages[3]));

    // The report's stream: what once made 3 GB a megabyte stays in proportion.
    std::string longPages;
    while (longPages.size() < 20000) longPages += "\x1b" "C"s + '\0' + "\x7f" "A\f";
    // Each round is six bytes: ESC C NUL 0x7F asks for a page of 127 in, then comes one letter and
    // a form feed. 3,334 rounds make 20,004 bytes, and the PDF must stay under a thousand times
    // that, about 20 MB.
    WriteFile(dir.path / "long.prn", longPages);
    PipedRun proportion = Run({"-q", "-o", "out.pdf", "long.prn"}, "", longRun);
    ASSERT_TRUE(ExitedWith(proportion.status, 0)) << DescribeExit(proportion.status) << proportion.err;
    EXPECT_LT(fs::file_size(dir.path / "out.pdf"), 1000 * longPages.size());

    // An option without effect on the format is worth a warning, not a failure: the PDF is still
    // written.
    PipedRun dpi = Run({"--dpi", "300", "-o", "out.pdf", "three.prn"});
    ASSERT_TRUE(ExitedWith(dpi.status, 0)) << DescribeExit(dpi.status) << dpi.err;
    EXPECT_EQ("prnview: --dpi applies to PNG only\n", dpi.err);
}

// A fontconfig setup of its own: these font files, and monospace meaning
// the first family named.
void WriteFontConfig(const fs::path& dir, const std::vector<fs::path>& files, const std::string& monospace,
                     bool systemRules)
{
    // The folder holds links to the listed files alone, so the fonts installed on the machine
    // cannot answer in their place. Each call needs a directory of its own, since create_symlink
    // throws where the name exists. A failed ASSERT leaves only this function; the calling test
    // goes on.
    fs::create_directories(dir / "fonts");
    for (const fs::path& file : files) {
        ASSERT_TRUE(fs::exists(file)) << file;
        fs::create_symlink(file, dir / "fonts" / file.filename());
    }
    const std::string rules = systemRules ? "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n" : "";
    // The cache folder lies under dir as well, so nothing comes from or goes to the user's own
    // font cache.
    WriteFile(dir / "fonts.conf", "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                  "<fontconfig>\n  <dir>" + (dir / "fonts").string() + "</dir>\n  <cachedir>" +
                                  (dir / "cache").string() + "</cachedir>\n" + rules +
                                  "  <alias binding=\"strong\"><family>monospace</family><prefer><family>" + monospace +
                                  "</family></prefer></alias>\n</fontconfig>\n");
}

// Where a line's glyphs stand at dpi: line n's baseline (the head's home
// is 0.25 in down, the baseline 7/72 in below it, lines 1/6 in apart).
int Baseline(int line, double dpi) { return static_cast<int>((270 + 105 + 180 * line) / 1080.0 * dpi); }

// A family with no italic and no bold face of its own (Nimbus Mono PS here,
// its regular face alone) beside the package's family of four faces, with
// the system's rules (which make up an oblique and a bold for fontconfig's
// match) and without them: the program makes them up itself.
TEST_F(Prnview, ItalicAndBoldShowInThePdfWhateverTheFonts)
{
    const fs::path dejavu = "/usr/share/fonts/truetype/dejavu", urw = "/usr/share/fonts/opentype/urw-base35";
    for (const bool systemRules : {true, false}) {
        const fs::path home = dir.path / (systemRules ? "rules" : "bare");
        WriteFontConfig(home,
                        {urw / "NimbusMonoPS-Regular.otf", dejavu / "DejaVuSansMono.ttf", dejavu / "DejaVuSansMono-Bold.ttf",
                         dejavu / "DejaVuSansMono-Oblique.ttf", dejavu / "DejaVuSansMono-BoldOblique.ttf"},
                        "Nimbus Mono PS", systemRules);
        WriteFile(home / "styles.prn", "I\r\n\r\n\x1b" "4I\x1b" "5\r\n\r\nHHHH\r\n\r\n\x1b" "EHHHH\r\n");
        auto run = [&](std::vector<std::string> args) {
            RunOptions options = ProgramIn(PRNVIEW_PATH, home.string());
            options.args = std::move(args);
            options.env = {"FONTCONFIG_FILE=" + (home / "fonts.conf").string()};
            return RunPiped(options, "");
        };
        SCOPED_TRACE(systemRules ? "with the system's rules" : "without them");

        // fontconfig's monospace lacks faces: the family of four is preferred.
        PipedRun preferred = run({"-o", "default.pdf", "styles.prn"});
        ASSERT_TRUE(ExitedWith(preferred.status, 0)) << DescribeExit(preferred.status) << preferred.err;
        EXPECT_EQ("", preferred.err);
        const PdfDocument pdf = ReadPdf(home / "default.pdf");
        ASSERT_EQ(1u, pdf.pages.size());
        ASSERT_EQ(4u, pdf.pages[0].words.size()) << testing::PrintToString(PageText(pdf.pages[0]));
        // words[1] is the italic I: its face must be a real oblique from the family of four, not a
        // slanted Nimbus.
        EXPECT_NE(pdf.pages[0].words[1].font.find("DejaVuSansMono-Oblique"), std::string::npos)
            << pdf.pages[0].words[1].font;

        // Asked for, the family's faces are made up, and show so in a viewer.
        for (const char* format : {"pdf", "png"}) {
            PipedRun made = run({"--font", "Nimbus Mono PS", "-f", format, "-o", "made."s + format, "styles.prn"});
            ASSERT_TRUE(ExitedWith(made.status, 0)) << DescribeExit(made.status) << made.err;
            EXPECT_EQ("", made.err) << format;
            constexpr double dpi = 288;
            const Picture picture = format == "pdf"s ? RasterisePdf(home / "made.pdf", 0, dpi, dpi) : [&] {
                PipedRun big = run({"--font", "Nimbus Mono PS", "--dpi", "288", "-o", "big.png", "styles.prn"});
                EXPECT_TRUE(ExitedWith(big.status, 0)) << big.err;
                return ReadPng(home / "big-1.png");
            }();
            ASSERT_GT(picture.width, 0) << format;
            auto lean = [&](int line) {
                const int base = Baseline(line, dpi);
                return InkColumn(picture, base - 24, base - 16) - InkColumn(picture, base - 10, base - 2);
            };
            EXPECT_NEAR(0, lean(0), 0.5) << format;
            EXPECT_GT(lean(2), 2.0) << format;
            // The strip runs from 30 rows above the baseline to just below it. Lines are 48 rows
            // apart at 288 dpi, so only this one is counted.
            const int regular = InkCount(picture, Baseline(4, dpi) - 30, Baseline(4, dpi) + 2);
            const int bold = InkCount(picture, Baseline(6, dpi) - 30, Baseline(6, dpi) + 2);
            // Guards the ratio below: with hardly any ink, a few stray pixels would look like
            // bold.
            EXPECT_GT(regular, 100) << format;
            // Bold must lay down over a quarter more ink than the same letters in regular; 400
            // pixels would call for more than 500.
            EXPECT_GT(bold, regular * 5 / 4) << format;
            if (format == "pdf"s) {
                // Faces that are made up must not disturb the text: each word reads back once, so
                // bold is not to appear as doubled letters.
                const PdfDocument made = ReadPdf(home / "made.pdf");
                ASSERT_EQ(1u, made.pages.size());
                EXPECT_EQ(U"I I HHHH HHHH", PageText(made.pages[0]));
            }
        }
    }
}

// The faces fontconfig chose are kept in the cache and used, without
// loading fontconfig, while its configuration, the fonts and the
// environment naming them are as they were; otherwise, or where the cache
// is corrupt, fontconfig is asked again. FC_DEBUG's report of the files it
// loads tells which.
TEST_F(Prnview, TheFacesChosenAreCachedWhileFontconfigsSetupStands)
{
    const fs::path dejavu = "/usr/share/fonts/truetype/dejavu", home = dir.path / "fc";
    WriteFontConfig(home,
                    {dejavu / "DejaVuSansMono.ttf", dejavu / "DejaVuSansMono-Bold.ttf", dejavu / "DejaVuSansMono-Oblique.ttf",
                     dejavu / "DejaVuSansMono-BoldOblique.ttf"},
                    "DejaVu Sans Mono", false);
    // The copy has the same contents under another name, so a step that switches to it shows that
    // the name in the environment alone makes the cached choice stale.
    fs::copy_file(home / "fonts.conf", home / "other.conf");
    WriteFile(home / "in.prn", "Text \x1b" "4italic\r\n");
    const fs::path cacheFile = home / "cachehome" / "orvtools" / "faces";
    // Returns whether fontconfig loaded its configuration. Its debug report goes to standard
    // output, which is why the PDF is sent to a file here. Every run, cached or not, must also
    // give the right document without a word on standard error.
    auto run = [&](const std::string& config) {
        RunOptions options = ProgramIn(PRNVIEW_PATH, home.string());
        options.args = {"-o", "out.pdf", "in.prn"};
        options.env = {"FONTCONFIG_FILE=" + (home / config).string(), "XDG_CACHE_HOME=" + (home / "cachehome").string(),
                       "FC_DEBUG=1024"};
        PipedRun piped = RunPiped(options, "");
        EXPECT_TRUE(ExitedWith(piped.status, 0)) << DescribeExit(piped.status) << piped.err;
        EXPECT_EQ("", piped.err);
        const PdfDocument pdf = ReadPdf(home / "out.pdf");
        EXPECT_EQ(1u, pdf.pages.size());
        // The second word must be in the oblique face, so a cache that is used but names the wrong
        // files fails here too.
        if (pdf.pages.size() == 1 && pdf.pages[0].words.size() == 2)
            EXPECT_NE(pdf.pages[0].words[1].font.find("DejaVuSansMono-Oblique"), std::string::npos);
        else
            ADD_FAILURE() << testing::PrintToString(pdf.pages.empty() ? std::u32string() : PageText(pdf.pages[0]));
        return piped.out.find("Loading config file") != std::string::npos;
    };
    // Moves the time of last change five seconds on without touching the contents. A plain rewrite
    // could fall within the same tick of a coarse file system clock and go unnoticed.
    auto later = [](const fs::path& path) { fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5)); };
    const fs::path font = home / "fonts" / "DejaVuSansMono-Oblique.ttf";
    // The steps build on each other: each finds the cache as the step before left it. change is
    // done first, then the program runs with config, and asked says whether fontconfig should have
    // been loaded. After each step that asks and rewrites the cache, a step with no change shows
    // that the new one is used.
    const struct {
        const char* what;
        std::function<void()> change;
        std::string config;
        bool asked;
    } steps[] = {
        {"the first run", [] {}, "fonts.conf", true},
        {"the cache written", [] {}, "fonts.conf", false},
        {"the configuration file changed", [&] { later(home / "fonts.conf"); }, "fonts.conf", true},
        {"the cache rewritten", [] {}, "fonts.conf", false},
        {"a font file changed", [&] { fs::remove(font); fs::copy_file(dejavu / font.filename(), font); }, "fonts.conf", true},
        {"another configuration named", [] {}, "other.conf", true},
        {"the cache corrupt", [&] { WriteFile(cacheFile, ReadFile(cacheFile).substr(0, 200)); }, "other.conf", true},
        {"the cache mended", [] {}, "other.conf", false},
        {"the cache garbage", [&] { WriteFile(cacheFile, "\x01\x02garbage\n"); }, "other.conf", true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(step.asked, run(step.config));
        // Even the runs that began with a cut or garbage file must leave a regular cache file
        // behind.
        EXPECT_TRUE(fs::is_regular_file(cacheFile));
    }
    // The single entry is the cache file itself.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(cacheFile.parent_path()), fs::directory_iterator()))
        << "no temporary files are left behind";
}

// Where the cache's folder cannot be written, the run goes on and leaves
// nothing there.
TEST_F(Prnview, NoCacheIsWrittenWhereItsFolderIsNotWritable)
{
    if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "no setpriv (Debian package util-linux)";
    // Root is needed twice over: to switch to another user, and because root's own writes would
    // not be stopped by the folder's mode.
    if (geteuid() != 0) GTEST_SKIP() << "only root may run prnview as another user";
    // The unprivileged user must be able to enter the work directory and read in.prn.
    fs::permissions(dir.path, fs::perms::all);
    const fs::path cacheHome = dir.path / "cachehome";
    fs::create_directories(cacheHome / "orvtools");
    // This is mode 0755: only the owner, root, may create files in the folder.
    fs::permissions(cacheHome / "orvtools", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                fs::perms::others_read | fs::perms::others_exec);
    WriteFile(dir.path / "in.prn", "Text\r\n");
    RunOptions options = ProgramIn("/usr/bin/setpriv", dir.path.string());
    // setpriv drops the user, the group and all extra groups, then runs prnview with the arguments
    // that follow its path. The PDF goes to standard output, so the run needs to create no file.
    options.args = {"--reuid=65534", "--regid=65534", "--clear-groups", PRNVIEW_PATH, "-o", "-", "in.prn"};
    options.env = {"XDG_CACHE_HOME=" + cacheHome.string()};
    PipedRun piped = RunPiped(options, "");
    ASSERT_TRUE(ExitedWith(piped.status, 0)) << DescribeExit(piped.status) << piped.err;
    EXPECT_EQ("", piped.err);
    EXPECT_EQ(0, piped.out.rfind("%PDF-", 0));
    // Not even a temporary file may be left from the attempt.
    EXPECT_TRUE(fs::is_empty(cacheHome / "orvtools"));
}

TEST_F(Prnview, AnUnknownFontFallsBackToAMonospaceOneNamedInAWarning)
{
    WriteFile(dir.path / "in.prn", "Text\r\n");
    PipedRun run = Run({"--font", "NoSuchFont", "-o", "out.pdf", "in.prn"});
    ASSERT_TRUE(ExitedWith(run.status, 0)) << DescribeExit(run.status) << run.err;
    EXPECT_EQ("prnview: font NoSuchFont not found, using DejaVu Sans Mono\n", run.err);
    const PdfDocument pdf = ReadPdf(dir.path / "out.pdf");
    ASSERT_EQ(1u, pdf.pages.size());
    ASSERT_EQ(1u, pdf.pages[0].words.size());
    EXPECT_NE(pdf.pages[0].words[0].font.find("DejaVuSansMono"), std::string::npos) << pdf.pages[0].words[0].font;

    // Letter quality in Roman: a serif monospace face.
    WriteFile(dir.path / "nlq.prn", "Draft \x1bx\x01Roman\r\n");
    // ESC x 1 switches to letter quality in the middle of the line, so both faces are on one
    // sheet: "Draft" before it in the sans face, "Roman" after it in the serif one.
    PipedRun nlq = Run({"-o", "nlq.pdf", "nlq.prn"});
    ASSERT_TRUE(ExitedWith(nlq.status, 0)) << DescribeExit(nlq.status) << nlq.err;
    const PdfDocument letters = ReadPdf(dir.path / "nlq.pdf");
    ASSERT_EQ(1u, letters.pages.size());
    const Word* draft = FindWord(letters.pages[0], U"Draft");
    const Word* roman = FindWord(letters.pages[0], U"Roman");
    ASSERT_TRUE(draft && roman) << testing::PrintToString(PageText(letters.pages[0]));
    EXPECT_NE(draft->font.find("DejaVuSansMono"), std::string::npos) << draft->font;
    EXPECT_NE(roman->font.find("NimbusMonoPS"), std::string::npos) << roman->font;
    // The change of face must not change the pitch: still 10 characters to the inch.
    EXPECT_NEAR(roman->chars[1].left - roman->chars[0].left, 7.2, 0.5);
}

// A run fed slowly through a FIFO, its standard error a terminal: what the
// terminal got until the run had lasted atLeast and shown `until`, and then
// to its end.
std::string ProgressSeen(const fs::path& dir, const std::vector<std::string>& args, milliseconds atLeast,
                         std::string_view until)
{
    const fs::path fifo = dir / "slow.prn";
    // A second call in the same directory finds the FIFO of the first and uses it again.
    if (!fs::exists(fifo)) {
        EXPECT_EQ(0, mkfifo(fifo.c_str(), 0600));
    }
    // O_CLOEXEC matters as much: if the child inherited this descriptor, it would itself hold the
    // FIFO open for writing and never see the end of its input.
    const int writer = open(fifo.c_str(), O_RDWR | O_CLOEXEC);  // so that opening never waits
    EXPECT_GE(writer, 0);
    PtyPair pty;
    std::string error;
    EXPECT_TRUE(OpenPty(pty, 25, 80, error)) << error;
    // Only standard error is the terminal; the other two go to /dev/null, so all that the master
    // yields is progress or messages.
    auto connect = [&] {
        const int none = open("/dev/null", O_RDWR);
        return none >= 0 && dup2(none, 0) == 0 && dup2(none, 1) == 1 && dup2(pty.slave, 2) == 2;
    };
    RunOptions options = ProgramIn(PRNVIEW_PATH, dir.string());
    options.args = args;
    options.args.push_back("slow.prn");
    const pid_t pid = SpawnChild(options, connect, error);
    EXPECT_GT(pid, 0) << error;
    // The child has its own copy. With this one closed, reading from the master ends once the
    // child is gone instead of waiting.
    close(pty.slave);
    std::string seen, sheet;
    // 66 lines fill a sheet, so each write below gives the program one more: 66 x 23 = 1,518
    // bytes.
    for (int i = 0; i < 66; ++i) sheet += "A line of the listing\r\n";
    const auto start = std::chrono::steady_clock::now();
    // Waits up to waitMs for the first bytes, then takes what else is there without waiting. Read
    // errors, such as the one a master gives when the other end is closed, end it quietly.
    auto take = [&](int waitMs) {
        pollfd ready{pty.master, POLLIN, 0};
        char bytes[4096];
        while (poll(&ready, 1, waitMs) > 0) {
            const ssize_t got = read(pty.master, bytes, sizeof bytes);
            if (got <= 0) break;
            seen.append(bytes, static_cast<std::size_t>(got));
            waitMs = 0;
        }
    };
    // Feeds one sheet at a time and looks for output in between, which stretches the run. Both
    // conditions must hold to stop: the time has passed and the text has been seen. An empty until
    // is found at once, so then the time alone decides. longRun bounds the loop if the text never
    // comes.
    while (std::chrono::steady_clock::now() - start < longRun) {
        EXPECT_EQ(write(writer, sheet.data(), sheet.size()), static_cast<ssize_t>(sheet.size()));
        take(50);
        if (std::chrono::steady_clock::now() - start >= atLeast && seen.find(until) != std::string::npos) break;
    }
    // This was the last writing end, so the child now reads the end of its input and can finish.
    close(writer);
    const std::optional<ExitStatus> status = WaitForChild(pid, longRun);
    EXPECT_TRUE(ExitedWith(status, 0)) << DescribeExit(status);
    // What the child wrote last, the clearing of its progress line among it, is still held by the
    // terminal after its exit.
    take(100);
    close(pty.master);
    return seen;
}

TEST_F(Prnview, ALongRunShowsItsProgressOnATerminalOnly)
{
    const std::string seen = ProgressSeen(dir.path, {"-o", "out.pdf"}, milliseconds(0), " sheets, ");
    const std::size_t line = seen.find("\rprnview: ");
    ASSERT_NE(line, std::string::npos) << testing::PrintToString(seen);
    EXPECT_NE(seen.find(" KB read", line), std::string::npos) << testing::PrintToString(seen);
    // Cleared at the end: blanks over the last line, and back to its start.
    const std::size_t last = seen.rfind("\rprnview: ");
    // The length of the last progress line as it stands on the screen, from after its '\r' to the
    // first blank, '\b' or '\r' behind the word "read". The + 1 steps over the blank in front of
    // "read" itself. For "\rprnview: 3 sheets, 9 KB read\r" it is 28.
    const std::size_t width = seen.find_first_of(" \b\r", seen.find(" read", last) + 1) - last - 1;
    // The output must end with exactly that many blanks between two returns: fewer would leave
    // letters standing on the terminal.
    EXPECT_EQ("\r" + std::string(width, ' ') + "\r", seen.substr(seen.size() - width - 2))
        << testing::PrintToString(seen);
    EXPECT_GT(ReadPdf(dir.path / "out.pdf").pages.size(), 1u);

    // Quiet: as long a run shows nothing.
    EXPECT_EQ("", ProgressSeen(dir.path, {"-q", "-o", "out.pdf"}, milliseconds(2000), ""));
}

// The key file's code lines: (number, the line as it stands in the file).
std::vector<std::pair<int, std::string>> CodeLines(const std::string& keyFile)
{
    // A line counts as a code line if it has a digit at index 39, the column where the codes
    // start. Numbers run from 1 over the code lines only, so comments and blank lines do not use
    // any up.
    std::vector<std::pair<int, std::string>> lines;
    std::istringstream in(keyFile);
    for (std::string line; std::getline(in, line);) {
        // Files with CR LF line ends leave the '\r' on after getline; it would spoil the
        // comparison with the printed line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() >= 40 && std::isdigit(static_cast<unsigned char>(line[39])))
            lines.emplace_back(static_cast<int>(lines.size()) + 1, line);
    }
    return lines;
}

// glimprint run in a work directory with a fresh copy of its key file, its printer port set
// through the environment.
class GlimprintIntoPrnview : public testing::Test {
protected:
    void SetUp() override { CopyExample(dir, "GLIM.KEY"); }

    // glimprint with LPT1 set, prnview found along PATH as a user's would be.
    void Print(const std::string& lpt1)
    {
        RunOptions options = ProgramIn(GLIMPRINT_PATH, dir.path.string());
        const char* path = std::getenv("PATH");
        // The folder of the prnview under test comes first in PATH, so it wins over an installed
        // one. The rest of the user's PATH follows, or the usual two folders where none is set.
        options.env = {"LPT1=" + lpt1,
                       "PATH=" + fs::path(PRNVIEW_PATH).parent_path().string() + ":" + (path ? path : "/usr/bin:/bin")};
        PipedRun run = RunPiped(options, "");
        // A failed ASSERT leaves Print alone; the test goes on and then fails on the missing
        // document.
        ASSERT_TRUE(ExitedWith(run.status, 0)) << DescribeExit(run.status) << run.out << run.err;
        EXPECT_EQ("", run.err);
    }

    WorkDir dir;
};

TEST_F(GlimprintIntoPrnview, TheListingReadsBackWithItsCodeLinesAligned)
{
    // The leading bar makes the value a command that gets the printer's stream; with an empty
    // value the stream is captured in LPT1.PRN, as the next test uses.
    Print("|prnview -o listing.pdf");
    RunOptions layout = ProgramIn(PDFTOTEXT_PATH, dir.path.string());
    layout.args = {"-layout", "listing.pdf", "-"};
    const PipedRun text = RunPiped(layout, "");
    ASSERT_TRUE(ExitedWith(text.status, 0)) << DescribeExit(text.status) << text.err;
    const std::vector<std::string> lines = Lines(text.out);
    const std::set<std::string> shown(lines.begin(), lines.end());
    const auto codeLines = CodeLines(ReadFile(dir.path / "GLIM.KEY"));
    // Without a minimum, a key file in which no code lines were recognised would let the loop
    // below pass with nothing checked.
    ASSERT_GT(codeLines.size(), 20u);
    for (const auto& [number, line] : codeLines) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "   %3d ", number);
        EXPECT_TRUE(shown.count(prefix + line)) << prefix + line << " missing in\n" << text.out;
    }
    EXPECT_NE(text.out.find("print codes for Orvilline"), std::string::npos) << text.out;

    // Every code line's name and first code stand in the same two columns.
    const PdfDocument pdf = ReadPdf(dir.path / "listing.pdf");
    ASSERT_EQ(1u, pdf.pages.size());
    std::vector<const Word*> names, codes;
    // A word counts as a name if it equals the first word of some code line, and as a first code
    // if it reads 27, the decimal number of ESC.
    for (const Word& word : pdf.pages[0].words) {
        if (word.text == U"27") codes.push_back(&word);
        for (const auto& [number, line] : codeLines)
            if (word.text == U32(line.substr(0, line.find(' ')))) names.push_back(&word);
    }
    ASSERT_GT(codes.size(), 15u);
    ASSERT_GE(names.size(), codeLines.size());
    // All are compared with the first one, so a column that slides slowly down the page is caught
    // as well.
    for (const Word* word : names) EXPECT_NEAR(word->chars[0].left, names[0]->chars[0].left, 0.5);
    for (const Word* word : codes) EXPECT_NEAR(word->chars[0].left, codes[0]->chars[0].left, 0.5);
    // The codes start at index 39 of a line, the column CodeLines tests for, so the distance is 39
    // x 7.2 = 280.8 pt.
    EXPECT_NEAR(codes[0]->chars[0].left - names[0]->chars[0].left, 39 * 7.2, 0.5);
}

TEST_F(GlimprintIntoPrnview, TheHeaderIsWideAndTheTextLinesItalic)
{
    // The quotes keep the font's name together as one argument. Naming the font fixes the family,
    // so the test can look for "Oblique" in the names of its faces.
    Print("|prnview --font 'DejaVu Sans Mono' -o listing.pdf");
    const PdfDocument pdf = ReadPdf(dir.path / "listing.pdf");
    ASSERT_EQ(1u, pdf.pages.size());
    const Word* title = FindWord(pdf.pages[0], U"GLIMPRINT");
    const Word* italic = FindWord(pdf.pages[0], U"Orvilline");
    const Word* plain = FindWord(pdf.pages[0], U"Italic");
    ASSERT_TRUE(title && italic && plain) << testing::PrintToString(PageText(pdf.pages[0]));
    // Double width: 2 x 7.2 = 14.4 pt from one letter to the next.
    EXPECT_NEAR(title->chars[1].left - title->chars[0].left, 14.4, 0.5);
    EXPECT_NEAR(plain->chars[1].left - plain->chars[0].left, 7.2, 0.5);
    EXPECT_NE(italic->font.find("Oblique"), std::string::npos) << italic->font;
    // The word "Italic" stands in a code line, which is printed upright whatever it says.
    EXPECT_EQ(std::string::npos, plain->font.find("Oblique")) << plain->font;

    // The printer's capture file as pictures, as a user would look at it.
    Print("");
    RunOptions pictures = ProgramIn(PRNVIEW_PATH, dir.path.string());
    // No -o, so the pictures are named after the capture and laid beside it: LPT1.PRN gives
    // LPT1-1.png, 8.5 in x 144 dpi = 1224 px wide, and the listing fits on that one sheet.
    pictures.args = {"-f", "png", "LPT1.PRN"};
    const PipedRun run = RunPiped(pictures, "");
    ASSERT_TRUE(ExitedWith(run.status, 0)) << DescribeExit(run.status) << run.err;
    EXPECT_EQ(1224, ReadPng(dir.path / "LPT1-1.png").width);
    EXPECT_FALSE(fs::exists(dir.path / "LPT1-2.png"));
}

}  // namespace
