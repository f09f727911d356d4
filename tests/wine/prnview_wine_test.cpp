// prnview.exe under Wine against the POSIX prnview: the same documents from
// the same streams, read back with poppler and cairo on the Linux side; an
// existing output replaced, the standard streams in binary, Ctrl-C.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "piped_run.h"
#include "pty_session.h"
#include "readback.h"
#include "under_wine.h"
#include "work_dir.h"

namespace {
namespace fs = std::filesystem;

std::set<std::string> FileNames(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

// The same stream in two folders, one for each prnview.
class PrnviewUnderWine : public testing::Test {
protected:
    void WriteBoth(const std::string& name, std::string_view bytes)
    {
        WriteFile(posixDir.path / name, bytes);
        WriteFile(windowsDir.path / name, bytes);
    }

    // glimprint's listing of the sample GLIM.KEY as the stream of both.
    void PrintListing()
    {
        CopyExample(posixDir, "GLIM.KEY");
        RunOptions glimprint = ProgramIn(GLIMPRINT_PATH, posixDir.path.string());
        glimprint.env = {"LPT1=LISTING.PRN"};
        const PipedRun printed = RunPiped(glimprint, "");
        ASSERT_TRUE(ExitedWith(printed.status, 0)) << DescribeExit(printed.status) << printed.err;
        WriteFile(windowsDir.path / "LISTING.PRN", ReadFile(posixDir.path / "LISTING.PRN"));
    }

    // Both programs with args on input; each must succeed.
    void RunBoth(const std::vector<std::string>& args, std::string_view input = {})
    {
        RunOptions posix = ProgramIn(PRNVIEW_PATH, posixDir.path.string());
        posix.args = args;
        RunOptions windows = UnderWine("prnview", windowsDir.path);
        windows.args.insert(windows.args.end(), args.begin(), args.end());
        posixRun = RunPiped(posix, input);
        windowsRun = RunPipedUnderWine(windows, input);
        ASSERT_TRUE(ExitedWith(posixRun.status, 0)) << DescribeExit(posixRun.status) << posixRun.err;
        ASSERT_TRUE(ExitedWith(windowsRun.status, 0)) << DescribeExit(windowsRun.status) << windowsRun.err;
        EXPECT_EQ(posixRun.err, windowsRun.err);
    }

    WorkDir posixDir, windowsDir;
    PipedRun posixRun, windowsRun;
};

// The document's bytes without what differs from run to run: the creation
// date and the tags of the embedded subsets.
std::string WithoutRunMarks(const std::string& pdf)
{
    static const std::regex date(R"(/CreationDate \(D:[^)]*\))"), tag("/[A-Z]{6}\\+");
    return std::regex_replace(std::regex_replace(pdf, date, "/CreationDate ()"), tag, "/TAG+");
}

TEST_F(PrnviewUnderWine, TheListingIsTheDocumentTheLinuxBuildMakes)
{
    PrintListing();
    RunBoth({"LISTING.PRN"});
    const std::string windowsPdf = ReadFile(windowsDir.path / "LISTING.pdf");
    ASSERT_EQ(WithoutRunMarks(windowsPdf), WithoutRunMarks(ReadFile(posixDir.path / "LISTING.pdf")));

    // Its text is the listing, in the bundled family's real faces.
    const PdfDocument pdf = ReadPdf(windowsDir.path / "LISTING.pdf");
    ASSERT_EQ(1u, pdf.pages.size());
    const std::u32string text = PageText(pdf.pages[0]);
    EXPECT_NE(text.find(U"GLIM.KEY - print codes for Orvilline"), std::u32string::npos);
    EXPECT_NE(text.find(U"1 Italic off 27 53"), std::u32string::npos);
    const Word* italic = FindWord(pdf.pages[0], U"Orvilline");
    const Word* plain = FindWord(pdf.pages[0], U"Italic");
    ASSERT_TRUE(italic && plain);
    EXPECT_NE(italic->font.find("+DejaVuSansMono-Oblique"), std::string::npos) << italic->font;
    EXPECT_NE(plain->font.find("+DejaVuSansMono"), std::string::npos) << plain->font;
    EXPECT_EQ((std::set<std::string>{"LISTING.PRN", "LISTING.pdf"}), FileNames(windowsDir.path));
}

TEST_F(PrnviewUnderWine, APictureHasThePixelsOfTheRuleAndTheDotImage)
{
    // Underlined spaces (a rule alone) and a 60 dpi image of 16 columns.
    std::string stream = "\x1b-1          \x1b-0\r\n\x1bK";
    stream += std::string("\x10\x00", 2);
    for (int column = 0; column < 16; ++column) stream += static_cast<char>(column % 2 ? 0x81 : 0xFF);
    // A second sheet: the pages wait in one folder until both are done.
    stream += "\r\n\fthe second sheet\r\n";
    WriteBoth("RULE.PRN", stream);
    RunBoth({"-o", "sheet.png", "RULE.PRN"});
    const Picture posix = ReadPng(posixDir.path / "sheet-1.png");
    const Picture windows = ReadPng(windowsDir.path / "sheet-1.png");
    ASSERT_GT(windows.width, 0);
    ASSERT_EQ(posix.width, windows.width);
    ASSERT_EQ(posix.height, windows.height);
    int dark = 0;
    for (int y = 0; y < windows.height; ++y)
        for (int x = 0; x < windows.width; ++x) {
            ASSERT_EQ(windows.At(x, y), posix.At(x, y)) << "pixel " << x << "," << y;
            dark += windows.At(x, y).red < 128;
        }
    // 10 columns of rule at 1/10 in and 16 dot columns at 1/60 in, at 144 dpi.
    EXPECT_GT(dark, 144 + 16 * 2);
    EXPECT_EQ((std::set<std::string>{"RULE.PRN", "sheet-1.png", "sheet-2.png"}), FileNames(windowsDir.path));
}

TEST_F(PrnviewUnderWine, AnExistingOutputIsReplacedWithNothingLeftBeside)
{
    WriteBoth("CAPTURE.PRN", "Hello\r\n");
    WriteFile(windowsDir.path / "CAPTURE.pdf", "the old document");
    for (int run = 0; run < 2; ++run) {
        RunBoth({"CAPTURE.PRN"});
        const PdfDocument pdf = ReadPdf(windowsDir.path / "CAPTURE.pdf");
        ASSERT_TRUE(pdf.opened) << "run " << run;
        EXPECT_EQ(U"Hello", PageText(pdf.pages.at(0)));
        EXPECT_EQ((std::set<std::string>{"CAPTURE.PRN", "CAPTURE.pdf"}), FileNames(windowsDir.path));
    }
}

TEST_F(PrnviewUnderWine, ANameBeyondAsciiIsTheFileTyped)
{
    WriteBoth("Übung.PRN", "Hello\r\n");
    RunBoth({"Übung.PRN"});
    EXPECT_EQ(U"Hello", PageText(ReadPdf(windowsDir.path / "Übung.pdf").pages.at(0)));
    EXPECT_EQ(FileNames(windowsDir.path), FileNames(posixDir.path));
}

// The offset startxref gives is where the cross-reference table starts: a
// single CR added anywhere before it would move it.
bool CrossReferenceInPlace(const std::string& pdf)
{
    const std::size_t at = pdf.rfind("startxref");
    if (at == std::string::npos) return false;
    const std::size_t offset = std::stoul(pdf.substr(at + 9));
    return pdf.compare(offset, 4, "xref") == 0;
}

TEST_F(PrnviewUnderWine, StandardInputAndOutputCarryBinaryBytes)
{
    // LF alone, CR LF, and ^Z, which ends text-mode input, in the stream.
    const std::string stream = "one\ntwo\r\n\x1a three\r\n";
    RunBoth({}, stream);
    EXPECT_TRUE(CrossReferenceInPlace(windowsRun.out));
    EXPECT_EQ(WithoutRunMarks(windowsRun.out), WithoutRunMarks(posixRun.out));
    const PdfDocument pdf = ReadPdfBytes(windowsRun.out);
    ASSERT_TRUE(pdf.opened);
    EXPECT_NE(PageText(pdf.pages.at(0)).find(U"three"), std::u32string::npos);
}

// A font file in the Wine prefix's Windows fonts folder, removed at the end.
struct SystemFont {
    fs::path path;
    SystemFont(const fs::path& from, const std::string& name)
        : path(fs::path(WINE_PREFIX) / "drive_c/windows/Fonts" / name)
    {
        fs::copy_file(from, path, fs::copy_options::overwrite_existing);
    }
    ~SystemFont() { fs::remove(path); }
};

TEST(PrnviewFonts, AFamilyComesFromTheWindowsFontsFolderElseTheBundledOne)
{
    // DejaVu's file stands in for Lucida Console's one face (lucon.ttf):
    // its bold is made up.
    const SystemFont lucida(fs::path(WINDOWS_BIN) / "fonts/DejaVuSansMono.ttf", "lucon.ttf");
    struct Case {
        const char* family;
        std::string warning;
    };
    const Case cases[] = {
        {"Lucida Console", ""},
        {"lucida console", ""},
        // Messages end their lines as Windows does. (Not Courier New: the
        // letter quality test puts its file in the same folder meanwhile.)
        {"Consolas", "prnview: font Consolas not found, using DejaVu Sans Mono\r\n"},
        {"monospace", ""},
    };
    WorkDir dir;
    WriteFile(dir.path / "STYLES.PRN", "\x1b" "Ebold\x1b" "F plain\r\n");
    for (const Case& c : cases) {
        RunOptions options = UnderWine("prnview", dir.path);
        options.args.insert(options.args.end(), {"--font", c.family, "STYLES.PRN"});
        const PipedRun run = RunPipedUnderWine(options, "");
        ASSERT_TRUE(ExitedWith(run.status, 0)) << c.family << ": " << DescribeExit(run.status) << run.err;
        EXPECT_EQ(c.warning, run.err) << c.family;
        const PdfDocument pdf = ReadPdf(dir.path / "STYLES.pdf");
        ASSERT_TRUE(pdf.opened) << c.family;
        EXPECT_EQ(U"bold plain", PageText(pdf.pages.at(0))) << c.family;
    }
}

TEST(PrnviewFonts, LetterQualityIsInCourierNewWhereWindowsHasIt)
{
    WorkDir dir;
    WriteFile(dir.path / "NLQ.PRN", "Draft \x1bx\x01Roman\r\n");
    auto run = [&] {
        RunOptions options = UnderWine("prnview", dir.path);
        options.args.push_back("NLQ.PRN");
        return RunPipedUnderWine(options, "");
    };
    const PipedRun without = run();
    ASSERT_TRUE(ExitedWith(without.status, 0)) << DescribeExit(without.status) << without.err;
    EXPECT_EQ("prnview: no serif monospace font: letter quality drawn in DejaVu Sans Mono\r\n", without.err);
    {
        // DejaVu's bold file stands in for Courier New (cour.ttf), so that
        // the PDF tells the faces apart.
        const SystemFont courier(fs::path(WINDOWS_BIN) / "fonts/DejaVuSansMono-Bold.ttf", "cour.ttf");
        const PipedRun with = run();
        ASSERT_TRUE(ExitedWith(with.status, 0)) << DescribeExit(with.status) << with.err;
        EXPECT_EQ("", with.err);
    }
    const PdfDocument pdf = ReadPdf(dir.path / "NLQ.pdf");
    const Word* draft = FindWord(pdf.pages.at(0), U"Draft");
    const Word* roman = FindWord(pdf.pages.at(0), U"Roman");
    ASSERT_TRUE(draft && roman) << testing::PrintToString(PageText(pdf.pages.at(0)));
    EXPECT_NE(draft->font.find("+DejaVuSansMono"), std::string::npos) << draft->font;
    EXPECT_NE(roman->font.find("+DejaVuSansMono-Bold"), std::string::npos) << roman->font;
}

// A long stream (tens of thousands of sheets, seconds of work even for the
// fast PDF of text): prnview is at work when Ctrl-C comes, in a terminal where Wine gives it a console. (Wine
// reads a FIFO as ended whenever its writer falls behind, so the stream is
// a file.)
class PrnviewCtrlC : public testing::TestWithParam<const char*> {};

TEST_P(PrnviewCtrlC, EndsWithTheConsoleRestoredAndNoFileLeft)
{
    WorkDir dir;
    std::string stream;
    for (int line = 0; line < 3000000; ++line) stream += "a line of the listing\r\n";
    WriteFile(dir.path / "LONG.PRN", stream);
    RunOptions options = UnderWine("prnview", dir.path);
    options.args.insert(options.args.end(), {"-o", GetParam(), "LONG.PRN"});
    PtySession session;
    std::string error;
    ASSERT_TRUE(StartUnderWine(session, options, error)) << error;
    // The document's temporary file, or the pictures' folder, is hidden.
    auto writing = [&] {
        for (const std::string& name : FileNames(dir.path))
            if (name[0] == '.') return true;
        return false;
    };
    // The program writes nothing to the terminal meanwhile: the folder is
    // looked at every few milliseconds.
    for (const auto until = std::chrono::steady_clock::now() + waitLimit;
         !writing() && !session.exitStatus && std::chrono::steady_clock::now() < until;)
        WaitUntil(session, writing, milliseconds(20));
    ASSERT_TRUE(writing()) << DescribeExit(session.exitStatus) << ScreenText(session);
    SendKeys(session, "\x03");
    ASSERT_TRUE(WaitForExit(session)) << ScreenText(session);
    EXPECT_TRUE(ExitedWith(session.exitStatus, 128 + SIGINT)) << DescribeExit(session.exitStatus);
    EXPECT_TRUE(SameModes(ModesNow(session), session.modesBefore));
    EXPECT_EQ(std::set<std::string>{"LONG.PRN"}, FileNames(dir.path));
}

INSTANTIATE_TEST_SUITE_P(Wine, PrnviewCtrlC, testing::Values("out.pdf", "page.png"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(std::string(info.param).find('.') + 1);
                         });

}  // namespace
