// prnview's command line and the names of its output files.
#include <gtest/gtest.h>

#include "commandline.h"
#include "outputnames.h"

namespace {

using Args = std::vector<std::string_view>;

CommandLine Parsed(const Args& args)
{
    CommandLine line;
    std::string error;
    EXPECT_TRUE(ParseCommandLine(args, line, error)) << error;
    return line;
}

TEST(CommandLine, ReadsTheOptionsOfTheContract)
{
    struct Case {
        Args args;
        std::string input, output;
        OutputFormat format;
        std::int32_t sheetWidth, sheetHeight, offsetX, offsetY;
    };
    const Case cases[] = {
        {{}, "", "", OutputFormat::Pdf, 6120, 11880, 180, 270},
        {{"-"}, "", "", OutputFormat::Pdf, 6120, 11880, 180, 270},
        {{"LPT1.PRN"}, "LPT1.PRN", "", OutputFormat::Pdf, 6120, 11880, 180, 270},
        {{"-o", "page.PNG", "in.prn"}, "in.prn", "page.PNG", OutputFormat::Png, 6120, 11880, 180, 270},
        {{"-opage.svg"}, "", "page.svg", OutputFormat::Svg, 6120, 11880, 180, 270},
        {{"-f", "svg", "-o", "x.pdf"}, "", "x.pdf", OutputFormat::Svg, 6120, 11880, 180, 270},
        {{"--format=png", "-o", "-"}, "", "-", OutputFormat::Png, 6120, 11880, 180, 270},
        {{"--paper", "a4"}, "", "", OutputFormat::Pdf, 5953, 12628, 180, 270},
        {{"--paper=legal"}, "", "", OutputFormat::Pdf, 6120, 15120, 180, 270},
        {{"--paper", "210x297mm"}, "", "", OutputFormat::Pdf, 5953, 12628, 180, 270},
        {{"--paper", "8.5inx12in"}, "", "", OutputFormat::Pdf, 6120, 12960, 180, 270},
        {{"--offset", "0,0"}, "", "", OutputFormat::Pdf, 6120, 11880, 0, 0},
        {{"--offset", "10mm,0.5in"}, "", "", OutputFormat::Pdf, 6120, 11880, 283, 540},
        {{"--", "-odd.prn"}, "-odd.prn", "", OutputFormat::Pdf, 6120, 11880, 180, 270},
    };
    for (const Case& c : cases) {
        const CommandLine line = Parsed(c.args);
        const std::string shown = testing::PrintToString(c.args);
        EXPECT_EQ(line.input, c.input) << shown;
        EXPECT_EQ(line.output, c.output) << shown;
        EXPECT_EQ(ChosenFormat(line), c.format) << shown;
        EXPECT_EQ(line.sheetWidth, c.sheetWidth) << shown;
        EXPECT_EQ(line.sheetHeight, c.sheetHeight) << shown;
        EXPECT_EQ(line.offsetX, c.offsetX) << shown;
        EXPECT_EQ(line.offsetY, c.offsetY) << shown;
    }
    const CommandLine line = Parsed({"--printer", "24", "--dpi", "300", "--font", "DejaVu Sans Mono", "-q"});
    EXPECT_EQ(line.printer, FamilyChoice::TwentyFourPin);
    EXPECT_EQ(line.dpi, 300);
    EXPECT_EQ(line.font, "DejaVu Sans Mono");
    EXPECT_TRUE(line.quiet);
    EXPECT_EQ(Parsed({"--printer", "9"}).printer, FamilyChoice::NinePin);
    EXPECT_EQ(Parsed({}).printer, FamilyChoice::Auto);
}

TEST(CommandLine, AWrongOneSaysWhatIsWrong)
{
    struct Case {
        Args args;
        std::string error;
    };
    const Case cases[] = {
        {{"-x"}, "unknown option -x"},
        {{"--colour"}, "unknown option --colour"},
        {{"a.prn", "b.prn"}, "one input at most: b.prn"},
        {{"-o"}, "option -o needs a file name or -"},
        {{"-f", "jpg"}, "option -f: jpg is not pdf, png or svg"},
        {{"--paper", "8.5x11"}, "option --paper: 8.5x11 is not letter, a4, legal or WxH in in or mm, such as 8.5x11in"},
        {{"--paper", "0.1x11in"}, "option --paper: 0.1x11in is not letter, a4, legal or WxH in in or mm, such as 8.5x11in"},
        {{"--paper", "1e1x11in"}, "option --paper: 1e1x11in is not letter, a4, legal or WxH in in or mm, such as 8.5x11in"},
        {{"--offset", "-1in,0"}, "option --offset: -1in,0 is not X,Y in in or mm, such as 0.25in,0.25in"},
        {{"--offset", "1in"}, "option --offset: 1in is not X,Y in in or mm, such as 0.25in,0.25in"},
        {{"--offset", "9in,0"}, "option --offset: the head's home must lie on the sheet"},
        {{"--printer", "12"}, "option --printer: 12 is not 9, 24 or auto"},
        {{"--dpi", "0"}, "option --dpi: 0 is not a number of dots per inch"},
        {{"--dpi", "72x"}, "option --dpi: 72x is not a number of dots per inch"},
        {{"-o", "p.png", "--dpi", "9000"}, "option --dpi: 9000 makes pictures too large for the sheet"},
        {{"--font="}, "option --font:  is not a font family"},
    };
    for (const Case& c : cases) {
        CommandLine line;
        std::string error;
        EXPECT_FALSE(ParseCommandLine(c.args, line, error)) << testing::PrintToString(c.args);
        EXPECT_EQ(error, c.error);
    }
}

TEST(OutputNames, FollowTheInputAndThePage)
{
    struct Case {
        std::string_view input;
        OutputFormat format;
        std::string_view name;
    };
    const Case defaults[] = {
        {"LPT1.PRN", OutputFormat::Pdf, "LPT1.pdf"},
        {"dir/capture.prn", OutputFormat::Png, "dir/capture.png"},
        {"dir.d/capture", OutputFormat::Svg, "dir.d/capture.svg"},
        {".hidden", OutputFormat::Pdf, ".hidden.pdf"},
#ifdef _WIN32
        // Windows' folder separators and a drive's own folder.
        {"C:\\dir.d\\capture", OutputFormat::Pdf, "C:\\dir.d\\capture.pdf"},
        {"C:LPT1.PRN", OutputFormat::Pdf, "C:LPT1.pdf"},
#else
        {"dir\\x.d", OutputFormat::Pdf, "dir\\x.pdf"},
#endif
    };
    for (const Case& c : defaults) EXPECT_EQ(DefaultOutputName(c.input, c.format), c.name);
    EXPECT_EQ(PageFileName("page.png", 1), "page-1.png");
    EXPECT_EQ(PageFileName("out/sheet.svg", 12), "out/sheet-12.svg");
    EXPECT_EQ(PageFileName("pages", 2), "pages-2");
    EXPECT_EQ(FormatOfName("A.SvG"), OutputFormat::Svg);
    EXPECT_EQ(FormatOfName("listing.txt"), std::nullopt);
    EXPECT_EQ(FormatOfWord("PDF"), OutputFormat::Pdf);
}

}  // namespace
