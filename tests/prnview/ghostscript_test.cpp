// The real prnview on streams that Ghostscript's own Epson drivers print,
// against Ghostscript's own picture of the same page at the same
// resolution: every dot where the driver put it, none dropped. A pixel of
// Ghostscript's picture is a dot a pin tall on paper (three rows at
// 216 dpi, where 9 pins 1/72 in apart print in three passes).
#include <gtest/gtest.h>

#include "piped_run.h"
#include "readback.h"
#include "work_dir.h"

#include <algorithm>
#include <vector>

namespace {
// Solid shapes, a rule and large text: no grey, whose halftone Ghostscript
// lays differently for a printer and a picture, nor thin slanted lines,
// which it may draw a pixel apart on the two.
constexpr const char* pagePostScript = R"(%!PS
0 setgray 72 560 144 72 rectfill
330 600 60 0 360 arc fill
/Helvetica-Bold findfont 40 scalefont setfont 72 300 moveto (Dot matrix) show
72 100 432 4 rectfill
showpage
)";

struct DriverCase {
    const char* name;
    std::vector<std::string> driver;  // Ghostscript's device and resolution
    int dpiX, dpiY;
    int dotRows;                      // rows of the picture a dot covers
};

void PrintTo(const DriverCase& c, std::ostream* os) { *os << c.name; }

struct Ink {
    int width = 0, height = 0;
    std::vector<bool> cells;
    int left = 0, top = 0;  // the first inked column and row
};

Ink InkOf(const Picture& picture, int step)
{
    Ink ink;
    ink.width = picture.width / step;
    ink.height = picture.height / step;
    ink.cells.resize(static_cast<std::size_t>(ink.width) * static_cast<std::size_t>(ink.height));
    ink.left = ink.width;
    ink.top = ink.height;
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x) {
            // A picture drawn at twice the resolution is read at the bottom
            // right of each pixel's four: poppler inks one more past an
            // image's right and bottom edges.
            const bool inked = picture.At(step * x + step - 1, step * y + step - 1).red < 128;
            ink.cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(ink.width) + static_cast<std::size_t>(x)] = inked;
            if (inked) ink.left = std::min(ink.left, x), ink.top = std::min(ink.top, y);
        }
    return ink;
}

bool At(const Ink& ink, int x, int y)
{
    return x >= 0 && y >= 0 && x < ink.width && y < ink.height &&
           ink.cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(ink.width) + static_cast<std::size_t>(x)];
}

class Ghostscript : public testing::TestWithParam<DriverCase> {
protected:
    PipedRun Run(const char* program, std::vector<std::string> args)
    {
        RunOptions options = ProgramIn(program, dir.path.string());
        options.args = std::move(args);
        return RunPiped(options, "", milliseconds(120000));
    }
    WorkDir dir;
};

TEST_P(Ghostscript, EveryDotOfTheDriversStreamIsWhereGhostscriptDrawsIt)
{
    const DriverCase& c = GetParam();
    WriteFile(dir.path / "page.ps", pagePostScript);
    std::vector<std::string> print = {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sPAPERSIZE=letter"};
    print.insert(print.end(), c.driver.begin(), c.driver.end());
    print.insert(print.end(), {"-sOutputFile=page.prn", "page.ps"});
    PipedRun printed = Run(GS_PATH, print);
    ASSERT_TRUE(ExitedWith(printed.status, 0)) << DescribeExit(printed.status) << printed.err;
    const std::string resolution = "-r" + std::to_string(c.dpiX) + "x" + std::to_string(c.dpiY);
    PipedRun drawn = Run(GS_PATH, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sPAPERSIZE=letter", "-sDEVICE=pngmono",
                                   resolution, "-sOutputFile=gs.png", "page.ps"});
    ASSERT_TRUE(ExitedWith(drawn.status, 0)) << DescribeExit(drawn.status) << drawn.err;

    PipedRun run = Run(PRNVIEW_PATH, {"-o", "page.pdf", "page.prn"});
    ASSERT_TRUE(ExitedWith(run.status, 0)) << DescribeExit(run.status) << run.err;
    EXPECT_EQ("", run.err) << "nothing dropped, nothing warned";

    const Ink expected = InkOf(ReadPng(dir.path / "gs.png"), 1);
    const Ink got = InkOf(RasterisePdf(dir.path / "page.pdf", 0, 2.0 * c.dpiX, 2.0 * c.dpiY), 2);
    ASSERT_GT(expected.cells.size(), 0u);
    ASSERT_LT(got.left, got.width) << "no ink";
    // The head's home need not be the picture's corner: the ink is compared
    // from its top-left on. The printer's device lays the page a fraction of
    // a pixel apart from the picture's, so an edge may round either way:
    // every dot must be within a pixel of the picture's ink, and every inked
    // pixel of the picture within a pixel of a dot.
    const int dx = got.left - expected.left, dy = got.top - expected.top;
    const auto expectedDot = [&](int x, int y) {
        for (int row = 0; row < c.dotRows; ++row)
            if (At(expected, x - dx, y - dy - row)) return true;
        return false;
    };
    const auto near = [](const auto& inked, int x, int y) {
        for (int ny = y - 1; ny <= y + 1; ++ny)
            for (int nx = x - 1; nx <= x + 1; ++nx)
                if (inked(nx, ny)) return true;
        return false;
    };
    const auto gotDot = [&](int x, int y) { return At(got, x, y); };
    int dots = 0, pictured = 0, missing = 0, extra = 0;
    for (int y = -1; y <= got.height; ++y)
        for (int x = -1; x <= got.width; ++x) {
            const bool shouldBe = expectedDot(x, y), is = gotDot(x, y);
            dots += is;
            pictured += shouldBe;
            if (shouldBe && !near(gotDot, x, y)) ++missing;
            if (is && !near(expectedDot, x, y)) ++extra;
        }
    EXPECT_EQ(0, missing);
    EXPECT_EQ(0, extra);
    EXPECT_NEAR(dots, pictured, pictured / 50) << "as much ink, to 2 %";
}

const DriverCase drivers[] = {
    {"eps9high", {"-sDEVICE=eps9high"}, 240, 216, 3},
    {"eps9mid", {"-sDEVICE=eps9mid"}, 240, 216, 3},
    {"epson60x72", {"-sDEVICE=epson", "-r60x72"}, 60, 72, 1},
    {"epson360x180", {"-sDEVICE=epson", "-r360x180"}, 360, 180, 1},
};

INSTANTIATE_TEST_SUITE_P(Prnview, Ghostscript, testing::ValuesIn(drivers),
                         [](const testing::TestParamInfo<DriverCase>& info) { return std::string(info.param.name); });
}  // namespace
