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
#include <cstdint>
#include <string>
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

// Ghostscript and prnview run in a scratch directory, on a table of cases.
template <typename Case>
class Runs : public testing::TestWithParam<Case> {
protected:
    PipedRun Run(const char* program, std::vector<std::string> args)
    {
        RunOptions options = ProgramIn(program, dir.path.string());
        options.args = std::move(args);
        return RunPiped(options, "", milliseconds(120000));
    }
    WorkDir dir;
};

class Ghostscript : public Runs<DriverCase> {};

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
// Halftones: the picture's grey at any resolution is the share of the
// paper the dots cover. A checkerboard of dots at each density covers half
// of it; a grey ramp that Ghostscript's drivers halftone covers what the
// PDF's dots cover, read at twice their grid.
struct HalftoneCase {
    const char* name;
    std::string printer;              // --printer
    std::string stream;               // the printer's bytes, or empty: Ghostscript's
    std::vector<std::string> driver;  // Ghostscript's device, printing rampPostScript
    int dpiX, dpiY;                   // the dots' grid
};

void PrintTo(const HalftoneCase& c, std::ostream* os) { *os << c.name; }

// Sixteen bars from white to black across 3 in, 2 in tall, from 0.5 in down.
constexpr const char* rampPostScript = R"(%!PS
0 1 15 { /i exch def 1 i 15 div sub setgray 18 i 13.5 mul add 36 13.5 144 rectfill } for
showpage
)";

// Columns of alternate pins, each the other way round from the one before,
// 3 in wide and 2 in tall: mode m's columns of bytesPerColumn bytes, then
// the paper moved down by the pass's pins.
std::string Checkerboard(int mode, int dpi, int bytesPerColumn, int down)
{
    const int columns = 3 * dpi;
    const int passes = bytesPerColumn == 1 ? 18 : 15;  // 8 pins 1/72 in apart, or 24 pins 1/180 in
    std::string stream = "\x1b@";
    for (int pass = 0; pass < passes; ++pass) {
        stream += "\x1b*";
        stream += static_cast<char>(mode);
        stream += static_cast<char>(columns & 0xFF);
        stream += static_cast<char>(columns >> 8);
        for (int c = 0; c < columns; ++c) stream.append(static_cast<std::size_t>(bytesPerColumn), c % 2 ? '\x55' : '\xAA');
        stream += "\r\x1bJ";
        stream += static_cast<char>(down);
    }
    return stream;
}

// The share of a picture's pixels in [x0, x1) x [y0, y1) that is ink: its
// darkness, 0 white to 1 black, read from one pixel in every step.
double Darkness(const Picture& picture, int x0, int y0, int x1, int y1, int step = 1)
{
    double sum = 0;
    int count = 0;
    for (int y = y0 + step - 1; y < y1; y += step)
        for (int x = x0 + step - 1; x < x1; x += step) {
            sum += 1.0 - picture.At(x, y).red / 255.0;
            ++count;
        }
    return count ? sum / count : 0;
}

class Halftone : public Runs<HalftoneCase> {};

TEST_P(Halftone, APicturesGreyIsTheShareOfThePaperTheDotsCover)
{
    const HalftoneCase& c = GetParam();
    if (c.stream.empty()) {
        WriteFile(dir.path / "ramp.ps", rampPostScript);
        std::vector<std::string> print = {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dDEVICEWIDTHPOINTS=252",
                                          "-dDEVICEHEIGHTPOINTS=216", "-dFIXEDMEDIA"};
        print.insert(print.end(), c.driver.begin(), c.driver.end());
        print.insert(print.end(), {"-sOutputFile=in.prn", "ramp.ps"});
        PipedRun printed = Run(GS_PATH, print);
        ASSERT_TRUE(ExitedWith(printed.status, 0)) << DescribeExit(printed.status) << printed.err;
    } else {
        WriteFile(dir.path / "in.prn", c.stream);
    }
    PipedRun pdf = Run(PRNVIEW_PATH, {"-q", "--printer", c.printer, "--paper", "3.5x3in", "-o", "in.pdf", "in.prn"});
    ASSERT_TRUE(ExitedWith(pdf.status, 0)) << DescribeExit(pdf.status) << pdf.err;
    // Each dot read once, at the bottom right of its four pixels.
    const Picture dots = RasterisePdf(dir.path / "in.pdf", 0, 2.0 * c.dpiX, 2.0 * c.dpiY);
    ASSERT_EQ(dots.width, 7 * c.dpiX);
    // Squares of 1/4 in over the ink, on every grid's lines.
    struct Square {
        int column, row;  // from the sheet's corner, 1/4 in
        double cover;
    };
    std::vector<Square> squares;
    for (int row = 2; row < 9; ++row)
        for (int column = 2; column < 13; ++column) {
            const int x = column * c.dpiX / 2, y = row * c.dpiY / 2;
            squares.push_back({column, row, Darkness(dots, x, y, x + c.dpiX / 2, y + c.dpiY / 2, 2)});
        }
    if (!c.stream.empty()) {
        for (const Square& square : squares) EXPECT_NEAR(square.cover, 0.5, 0.001) << square.column << "," << square.row;
    } else {
        const auto greys = std::count_if(squares.begin(), squares.end(), [](const Square& s) { return s.cover > 0.1 && s.cover < 0.9; });
        EXPECT_GE(greys, 20) << "the ramp's greys, halftoned";
    }
    for (int dpi : {72, 144, 300}) {
        const std::string out = "at" + std::to_string(dpi) + ".png";
        PipedRun png = Run(PRNVIEW_PATH, {"-q", "--printer", c.printer, "--paper", "3.5x3in", "--dpi", std::to_string(dpi),
                                          "-o", out, "in.prn"});
        ASSERT_TRUE(ExitedWith(png.status, 0)) << DescribeExit(png.status) << png.err;
        const Picture picture = ReadPng(dir.path / ("at" + std::to_string(dpi) + "-1.png"));
        ASSERT_EQ(picture.width, 7 * dpi / 2);
        int wrong = 0;
        for (const Square& square : squares) {
            const int x = square.column * dpi / 4, y = square.row * dpi / 4;
            const double grey = Darkness(picture, x, y, x + dpi / 4, y + dpi / 4);
            EXPECT_NEAR(grey, square.cover, 0.02) << "at " << dpi << " dpi, square " << square.column << "," << square.row;
            wrong += std::abs(grey - square.cover) > 0.02;
        }
        EXPECT_EQ(0, wrong) << "at " << dpi << " dpi";
    }
}

const HalftoneCase halftones[] = {
    {"checkerboard60", "9", Checkerboard(0, 60, 1, 24), {}, 60, 72},
    {"checkerboard120", "9", Checkerboard(1, 120, 1, 24), {}, 120, 72},
    {"checkerboard180", "24", Checkerboard(39, 180, 3, 24), {}, 180, 180},
    {"checkerboard240", "9", Checkerboard(3, 240, 1, 24), {}, 240, 72},
    {"checkerboard360", "24", Checkerboard(40, 360, 3, 24), {}, 360, 180},
    {"eps9high", "9", "", {"-sDEVICE=eps9high"}, 240, 216},
    {"lq850", "24", "", {"-sDEVICE=lq850"}, 360, 360},
};

INSTANTIATE_TEST_SUITE_P(Prnview, Halftone, testing::ValuesIn(halftones),
                         [](const testing::TestParamInfo<HalftoneCase>& info) { return std::string(info.param.name); });
}  // namespace
