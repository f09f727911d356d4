// prnview's command line and the names of its output files.
#include <gtest/gtest.h>

#include <cmath>

#include "commandline.h"
#include "outputnames.h"
#include "progress.h"
#include "sheetfilter.h"

namespace {

using Args = std::vector<std::string_view>;

// For command lines that must parse. A refusal fails the test with the parser's own message, yet
// the line is still returned, because a function with a result cannot use gtest's ASSERT macros;
// the caller's comparisons then run on whatever the parser left in it.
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
    // Unless a row says otherwise, the sheet is 8.5 x 11 in and the offset 0.25 in each way: 8.5 *
    // 720 = 6120, 11 * 1080 = 11880, 0.25 * 720 = 180 and 0.25 * 1080 = 270. Millimetres are
    // rounded to the nearest count: 210 mm is 210 / 25.4 * 720 = 5952.8, so 5953, and 10 mm across
    // is 283.5 cut by rounding to 283 (283.46).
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
        EXPECT_EQ(c.input, line.input) << shown;
        EXPECT_EQ(c.output, line.output) << shown;
        // Asked through ChosenFormat because the answer combines two options: -f wins over the
        // extension, as "-f svg -o x.pdf" shows, the extension decides when there is no -f, and
        // with neither, or with "-" as the output, it is PDF.
        EXPECT_EQ(c.format, ChosenFormat(line)) << shown;
        // The cases count in 1/720 in across and 1/1080 in down.
        const auto across = [](std::int32_t units) { return std::lround(units * 720.0 / UnitsPerInchX); };
        // The floating-point factor keeps the product out of 32-bit integer arithmetic, and the
        // fraction is kept until lround.
        const auto down = [](std::int32_t units) { return std::lround(units * 1080.0 / UnitsPerInchY); };
        EXPECT_EQ(c.sheetWidth, across(line.sheetWidth)) << shown;
        EXPECT_EQ(c.sheetHeight, down(line.sheetHeight)) << shown;
        EXPECT_EQ(c.offsetX, across(line.offsetX)) << shown;
        EXPECT_EQ(c.offsetY, down(line.offsetY)) << shown;
    }
    const CommandLine line = Parsed({"--printer", "24", "--dpi", "300", "--font", "DejaVu Sans Mono", "-q"});
    EXPECT_EQ(FamilyChoice::TwentyFourPin, line.printer);
    EXPECT_EQ(300, line.dpi);
    EXPECT_EQ("DejaVu Sans Mono", line.font);
    EXPECT_TRUE(line.quiet);
    EXPECT_TRUE(line.dpiGiven);
    EXPECT_FALSE(Parsed({}).dpiGiven);
    // An explicit format also rescues an extension that names none; without -f, out.jpg is
    // refused, as the table of errors below shows.
    EXPECT_EQ(OutputFormat::Pdf, Parsed({"-o", "out.jpg", "-f", "pdf"}).format);
    // A name with no extension falls back to PDF instead of being refused.
    EXPECT_EQ(OutputFormat::Pdf, ChosenFormat(Parsed({"-o", "/dev/null"})));
    struct PagesCase {
        std::string_view text;
        int first, last;
    };
    // The first element spells out PagesCase so that the list's type can be deduced; the bare
    // braces after it could not supply it. An open end such as "4-" is stored as INT32_MAX, so a
    // range check needs no special case for it.
    for (const PagesCase& c : {PagesCase{"3-5", 3, 5}, {"2", 2, 2}, {"4-", 4, INT32_MAX}, {"1-1", 1, 1}}) {
        const CommandLine pages = Parsed({"--pages", c.text});
        EXPECT_EQ(c.first, pages.firstPage) << c.text;
        EXPECT_EQ(c.last, pages.lastPage) << c.text;
        EXPECT_EQ(c.text, pages.pages);
    }
    EXPECT_EQ(1, Parsed({}).firstPage);
    EXPECT_EQ(INT32_MAX, Parsed({}).lastPage);
    EXPECT_EQ(FamilyChoice::NinePin, Parsed({"--printer", "9"}).printer);
    EXPECT_EQ(FamilyChoice::Auto, Parsed({}).printer);
}

TEST(CommandLine, AWrongOneSaysWhatIsWrong)
{
    struct Case {
        Args args;
        std::string error;
    };
    // Values that begin with a dash, such as -1in,0 or -72, are still taken as the option's value
    // and refused for what they say, not as unknown options. The highest resolution depends on the
    // sheet: 11 in * 2909 is 31999 dots and A4's 11.69 in * 2736 about 31992. The row with --dpi
    // 3000 before --paper a4 expects A4's 2736, so the check has to wait until the whole line is
    // read. A number too big for 32 bits counts as out of range, not as malformed.
    const Case cases[] = {
        {{"-x"}, "unknown option -x"},
        {{"--colour"}, "unknown option --colour"},
        {{"a.prn", "b.prn"}, "one input at most: b.prn"},
        {{"-o"}, "option -o needs a file name or -"},
        {{"-f", "jpg"}, "option -f: jpg is not pdf, png or svg"},
        {{"--paper", "8.5x11"}, "option --paper: 8.5x11 is not letter, a4, legal or WxH in in or mm, such as 8.5x11in"},
        {{"--paper", "0.1x11in"}, "option --paper: 0.1x11in is out of range: each side from 1 to 200 in (25.4 to 5080 mm)"},
        {{"--paper", "1x1mm"}, "option --paper: 1x1mm is out of range: each side from 1 to 200 in (25.4 to 5080 mm)"},
        {{"--paper", "8.5x201in"}, "option --paper: 8.5x201in is out of range: each side from 1 to 200 in (25.4 to 5080 mm)"},
        {{"--paper", "1e1x11in"}, "option --paper: 1e1x11in is not letter, a4, legal or WxH in in or mm, such as 8.5x11in"},
        {{"--offset", "-1in,0"}, "option --offset: -1in,0 is not X,Y in in or mm, such as 0.25in,0.25in"},
        {{"--offset", "1in"}, "option --offset: 1in is not X,Y in in or mm, such as 0.25in,0.25in"},
        {{"--offset", "9in,0"}, "option --offset: the head's home must lie on the sheet"},
        {{"--printer", "12"}, "option --printer: 12 is not 9, 24 or auto"},
        {{"--dpi", "0"}, "option --dpi: 0 is out of range: from 1 to 2909 for this sheet"},
        {{"--dpi", "-72"}, "option --dpi: -72 is out of range: from 1 to 2909 for this sheet"},
        {{"--dpi", "72x"}, "option --dpi: 72x is not a number of dots per inch"},
        {{"--dpi", "x"}, "option --dpi: x is not a number of dots per inch"},
        {{"-o", "p.png", "--dpi", "9000"}, "option --dpi: 9000 is out of range: from 1 to 2909 for this sheet"},
        {{"-o", "p.png", "--dpi", "3000", "--paper", "a4"}, "option --dpi: 3000 is out of range: from 1 to 2736 for this sheet"},
        {{"-o", "p.png", "--dpi", "99999999999"}, "option --dpi: 99999999999 is out of range: from 1 to 2909 for this sheet"},
        {{"--font="}, "option --font:  is not a font family"},
        {{"-o", "out.jpg"}, "the extension of out.jpg names no format: give -f pdf, png or svg"},
        {{"-o", "dir/page.PRN", "in.prn"}, "the extension of dir/page.PRN names no format: give -f pdf, png or svg"},
        {{"--pages", "0-3"}, "option --pages: 0-3 is not FIRST-LAST sheets from 1, such as 3-5, 3 or 3-"},
        {{"--pages", "5-3"}, "option --pages: 5-3 is not FIRST-LAST sheets from 1, such as 3-5, 3 or 3-"},
        {{"--pages", "-3"}, "option --pages: -3 is not FIRST-LAST sheets from 1, such as 3-5, 3 or 3-"},
        {{"--pages", "2-x"}, "option --pages: 2-x is not FIRST-LAST sheets from 1, such as 3-5, 3 or 3-"},
    };
    for (const Case& c : cases) {
        CommandLine line;
        std::string error;
        EXPECT_FALSE(ParseCommandLine(c.args, line, error)) << testing::PrintToString(c.args);
        // The whole message is compared, so a change of wording in the parser has to be made here
        // too.
        EXPECT_EQ(c.error, error);
    }
}

TEST(OutputNames, FollowTheInputAndThePage)
{
    struct Case {
        std::string_view input;
        OutputFormat format;
        std::string_view name;
    };
    // Only a dot inside the last path component starts an extension, and not one that leads the
    // name: dir.d/capture and .hidden both gain an extension rather than lose part of their name.
    // A backslash separates folders on Windows only; elsewhere it is an ordinary character, so the
    // .d of dir\x.d is replaced.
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
    for (const Case& c : defaults) EXPECT_EQ(c.name, DefaultOutputName(c.input, c.format));
    // The page number goes before the extension, or at the end when there is none, and is not
    // padded with zeros.
    EXPECT_EQ("page-1.png", PageFileName("page.png", 1));
    EXPECT_EQ("out/sheet-12.svg", PageFileName("out/sheet.svg", 12));
    EXPECT_EQ("pages-2", PageFileName("pages", 2));
    EXPECT_EQ(OutputFormat::Svg, FormatOfName("A.SvG"));
    EXPECT_EQ(std::nullopt, FormatOfName("listing.txt"));
    EXPECT_EQ(OutputFormat::Pdf, FormatOfWord("PDF"));
}

// The sheets drawn: those of --pages, and no more than two blank ones in a
// row; the model's sheet numbers stay theirs.
TEST(SheetFilter, DrawsTheChosenSheetsAndFewBlankOnesInARow)
{
    struct Case {
        std::string name;
        int first, last;
        std::string sheets;  // 'x' printed, '.' blank, one per sheet from 1
        std::string drawn;   // the numbers of the sheets drawn
        std::int64_t leftOut;
    };
    // In "x.....x..x" sheets 2 and 3 are the first two blanks and are drawn, 4 to 6 are left out,
    // and printed sheet 7 starts the count afresh, so 8 and 9 are drawn again: 3 left out. Printed
    // sheets outside the range are not drawn and do not add to that number.
    const Case cases[] = {
        {"all", 1, INT32_MAX, "x..x", "1 2 3 4", 0},
        {"a long blank run", 1, INT32_MAX, "x.....x..x", "1 2 3 7 8 9 10", 3},
        {"two runs", 1, INT32_MAX, "x....x....x", "1 2 3 6 7 8 11", 4},
        {"pages", 2, 3, "xxxx", "2 3", 0},
        {"pages with blanks", 2, 9, "x.....x", "2 3 7", 3},
        {"past the end", 5, 9, "xx", "", 0},
        {"nothing printed", 1, INT32_MAX, ".", "1", 0},
    };
    for (const Case& c : cases) {
        // A new filter for each case, since it carries its run of blanks and its totals from sheet
        // to sheet.
        SheetFilter filter;
        filter.first = c.first;
        filter.last = c.last;
        std::string drawn;
        for (std::size_t i = 0; i < c.sheets.size(); ++i) {
            Page page;
            page.number = int(i + 1);
            page.blank = c.sheets[i] == '.';
            if (TakeSheet(filter, page)) drawn += (drawn.empty() ? "" : " ") + std::to_string(page.number);
        }
        EXPECT_EQ(c.drawn, drawn) << c.name;
        EXPECT_EQ(c.leftOut, filter.blankLeftOut) << c.name;
        // The numbers are joined by single spaces, so there is one more sheet than spaces, except
        // when nothing was drawn.
        EXPECT_EQ(filter.drawn, std::int64_t(std::count(drawn.begin(), drawn.end(), ' ') + !drawn.empty())) << c.name;
    }
}

TEST(Progress, OneLineShownAfterASecondRedrawnAndCleared)
{
    // A total of -1 means the input's size is not known, and the "of" part is dropped. Units are
    // decimal and KB are cut, not rounded: 65536 bytes are 65.5 KB and show as 65.
    EXPECT_EQ("prnview: 1 sheet, 65 KB read", ProgressText(1, 65536, -1));
    EXPECT_EQ("prnview: 12 sheets, 1.2 of 5.0 MB read", ProgressText(12, 1200000, 5000000));
    // The unit is written twice only when the two amounts differ in it.
    EXPECT_EQ("prnview: 3 sheets, 640 KB of 5.0 MB read", ProgressText(3, 640000, 5000000));
    EXPECT_EQ("prnview: 0 sheets, 100 of 900 KB read", ProgressText(0, 100000, 900000));

    using std::chrono::milliseconds;
    ProgressLine line;
    // The times are passed in as offsets from this start, so the test never has to sleep.
    line.start = ProgressClock::now();
    EXPECT_EQ("", UpdateProgress(line, line.start + milliseconds(900), 1, 0, -1));
    // Nothing has been shown yet, so there is nothing to wipe.
    EXPECT_EQ("", ClearProgress(line));
    const std::string first = UpdateProgress(line, line.start + milliseconds(1000), 10, 2000000, -1);
    EXPECT_EQ("\rprnview: 10 sheets, 2.0 MB read", first);
    EXPECT_EQ("", UpdateProgress(line, line.start + milliseconds(1100), 11, 2000000, -1)) << "a few times per second";
    // 200 ms after the last drawing it is drawn again. The text is one character shorter than
    // before (9 for 10), so one space covers the leftover and the backspace returns the cursor to
    // the end of the text.
    EXPECT_EQ("\rprnview: 9 sheets, 2.1 MB read \b",
              UpdateProgress(line, line.start + milliseconds(1200), 9, 2100000, -1));
    // The first string holds a carriage return and a text one character longer than the present
    // one, hence the 2: 32 - 2 = 30 spaces, the length of the text now on the line.
    EXPECT_EQ("\r" + std::string(first.size() - 2, ' ') + "\r", ClearProgress(line));
    // Clearing also forgets the shown text, so a second call writes nothing.
    EXPECT_EQ("", ClearProgress(line));
}

}  // namespace
