// The real prnview on the pages that ESC/P 2 drivers print: Ghostscript's
// st800 and stcolor, and Gutenprint's CUPS filter for a Stylus Color 600
// (ESC .) and a Stylus C80 (ESC i, remote mode, EJL). Each page is held
// against Ghostscript's own picture of the PostScript: one page, the ink
// where the page has it, the patches' colours, no text.
#include <gtest/gtest.h>

#include "piped_run.h"
#include "readback.h"
#include "work_dir.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
// A black, a red and a blue patch and bold text, in points from the page's
// bottom-left corner.
constexpr const char* pagePostScript = R"(%!PS
0 setgray 72 560 144 72 rectfill
1 0 0 setrgbcolor 300 560 100 72 rectfill
0 0 1 setrgbcolor 420 560 100 72 rectfill
0 setgray /Helvetica-Bold findfont 40 scalefont setfont 72 300 moveto (Dot matrix) show
showpage
)";

struct Patch {
    double x, y, width, height;  // points, as in the PostScript
};
constexpr Patch black{72, 560, 144, 72}, red{300, 560, 100, 72}, blue{420, 560, 100, 72};
// Fine enough that the rasteriser's rounding of an image to whole pixels
// stays within the pixel the comparison allows.
constexpr int dpi = 72;

enum class Maker { Ghostscript, Gutenprint };

struct DriverCase {
    const char* name;
    Maker maker;
    std::string device;      // Ghostscript's device, or Gutenprint's model
    int compression;         // Gutenprint: the PPD's choice of its resolution
    int resolution;          // Gutenprint: dots per inch
    bool colour;
    int colourApart;         // points the colours may land apart (nozzle offsets)
};

void PrintTo(const DriverCase& c, std::ostream* os) { *os << c.name; }

bool Inked(const Rgb& c) { return c.red < 200 || c.green < 200 || c.blue < 200; }

class EscP2Driver : public testing::TestWithParam<DriverCase> {
protected:
    PipedRun Run(const std::string& program, std::vector<std::string> args, std::vector<std::string> env = {})
    {
        RunOptions options = ProgramIn(program, dir.path.string());
        options.args = std::move(args);
        options.env = std::move(env);
        return RunPiped(options, "", milliseconds(120000));
    }
    // The driver's stream for page.ps in page.prn.
    void MakeStream(const DriverCase& c)
    {
        const std::vector<std::string> gs = {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sPAPERSIZE=letter"};
        if (c.maker == Maker::Ghostscript) {
            std::vector<std::string> args = gs;
            args.insert(args.end(), {"-sDEVICE=" + c.device, "-sOutputFile=page.prn", "page.ps"});
            const PipedRun printed = Run(GS_PATH, args);
            ASSERT_TRUE(ExitedWith(printed.status, 0)) << DescribeExit(printed.status) << printed.err;
            return;
        }
        const PipedRun ppd = Run(GUTENPRINT_DRIVER, {"cat", "gutenprint.5.3://" + c.device + "/expert"});
        ASSERT_TRUE(ExitedWith(ppd.status, 0)) << DescribeExit(ppd.status) << ppd.err;
        WriteFile(dir.path / "printer.ppd", ppd.out);
        std::vector<std::string> args = gs;
        args.insert(args.end(), {"-sDEVICE=cups", "-r" + std::to_string(c.resolution), "-dcupsColorSpace=1", "-dcupsBitsPerColor=8",
                                 "-dcupsCompression=" + std::to_string(c.compression), "-sOutputFile=page.ras",
                                 "page.ps"});
        const PipedRun raster = Run(GS_PATH, args);
        ASSERT_TRUE(ExitedWith(raster.status, 0)) << DescribeExit(raster.status) << raster.err;
        const PipedRun filtered = Run(GUTENPRINT_FILTER, {"1", "user", "page", "1", "", "page.ras"}, {"PPD=printer.ppd"});
        ASSERT_TRUE(ExitedWith(filtered.status, 0)) << DescribeExit(filtered.status) << filtered.err;
        WriteFile(dir.path / "page.prn", filtered.out);
    }
    WorkDir dir;
};

// The first inked column and row of a picture.
std::pair<int, int> InkCorner(const Picture& p)
{
    int left = p.width, top = p.height;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (Inked(p.At(x, y))) left = std::min(left, x), top = std::min(top, y);
    return {left, top};
}

TEST_P(EscP2Driver, ThePageIsGhostscriptsPictureOfIt)
{
    const DriverCase& c = GetParam();
    if (c.maker == Maker::Gutenprint && (std::string(GUTENPRINT_FILTER).empty() || std::string(GUTENPRINT_DRIVER).empty()))
        GTEST_SKIP() << "no Gutenprint (Debian package printer-driver-gutenprint)";
    WriteFile(dir.path / "page.ps", pagePostScript);
    ASSERT_NO_FATAL_FAILURE(MakeStream(c));
    const PipedRun drawn = Run(GS_PATH, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sPAPERSIZE=letter", "-sDEVICE=png16m",
                                         "-r" + std::to_string(dpi), "-sOutputFile=gs.png", "page.ps"});
    ASSERT_TRUE(ExitedWith(drawn.status, 0)) << DescribeExit(drawn.status) << drawn.err;

    const PipedRun run = Run(PRNVIEW_PATH, {"-o", "page.pdf", "page.prn"});
    ASSERT_TRUE(ExitedWith(run.status, 0)) << DescribeExit(run.status) << run.err;
    EXPECT_EQ("", run.err) << "nothing warned";
    const PdfDocument pdf = ReadPdf(dir.path / "page.pdf");
    ASSERT_EQ(1u, pdf.pages.size());
    EXPECT_TRUE(pdf.pages[0].words.empty()) << "no text leaks from the raster";

    const Picture expected = ReadPng(dir.path / "gs.png");
    const Picture got = RasterisePdf(dir.path / "page.pdf", 0, dpi, dpi);
    ASSERT_GT(expected.width, 0);
    ASSERT_EQ(expected.width, got.width);
    // The head's home need not be the picture's corner: compared from the
    // ink's top-left corner on.
    const auto [expectedLeft, expectedTop] = InkCorner(expected);
    const auto [gotLeft, gotTop] = InkCorner(got);
    ASSERT_LT(gotLeft, got.width) << "no ink";
    const int dx = gotLeft - expectedLeft, dy = gotTop - expectedTop;
    const auto gotAt = [&](int x, int y) {
        x += dx, y += dy;
        return x >= 0 && y >= 0 && x < got.width && y < got.height ? got.At(x, y) : Rgb{255, 255, 255};
    };

    // Ink where the page has it, within a pixel (and the colours' offset).
    const int reach = 1 + c.colourApart * dpi / 72;
    int stray = 0, inked = 0, missing = 0, pictured = 0;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x) {
            const bool should = Inked(expected.At(x, y)), is = Inked(gotAt(x, y));
            inked += is;
            pictured += should;
            bool near = false;
            for (int ny = y - reach; ny <= y + reach && !near; ++ny)
                for (int nx = x - 1; nx <= x + 1 && !near; ++nx)
                    near = nx >= 0 && ny >= 0 && nx < expected.width && ny < expected.height &&
                           (is ? Inked(expected.At(nx, ny)) : Inked(gotAt(nx, ny)));
            if (is && !near) ++stray;
            if (should && !near) ++missing;
        }
    EXPECT_LE(stray, inked / 100) << "ink where the page has none";
    EXPECT_LE(missing, pictured / 100) << "no ink where the page has it";

    // The patches' colours, in the middle of each.
    const auto mean = [&](const Patch& p) {
        long r = 0, g = 0, b = 0, n = 0;
        for (int y = int((792 - p.y - p.height * 0.75) * dpi / 72); y < int((792 - p.y - p.height * 0.25) * dpi / 72); ++y)
            for (int x = int((p.x + p.width * 0.25) * dpi / 72); x < int((p.x + p.width * 0.75) * dpi / 72); ++x) {
                const Rgb px = gotAt(x, y);
                r += px.red, g += px.green, b += px.blue, ++n;
            }
        return Rgb{int(r / n), int(g / n), int(b / n)};
    };
    const Rgb k = mean(black), r = mean(red), b = mean(blue);
    EXPECT_LT(std::max({k.red, k.green, k.blue}), 100) << "black";
    if (c.colour) {
        EXPECT_GT(r.red, r.blue + 30) << "red: " << r.red << "," << r.green << "," << r.blue;
        EXPECT_GT(b.blue, b.green + 30) << "blue: " << b.red << "," << b.green << "," << b.blue;
    } else {
        // Dithered to grey.
        EXPECT_LT(std::max({r.red, r.green, r.blue}), 200) << "red in grey";
        EXPECT_LT(std::max({b.red, b.green, b.blue}), 200) << "blue in grey";
        EXPECT_TRUE(r.red == r.green && r.green == r.blue) << "no colour";
    }
}

const DriverCase drivers[] = {
    {"st800", Maker::Ghostscript, "st800", 0, 0, false, 0},
    {"stcolor", Maker::Ghostscript, "stcolor", 0, 0, true, 0},
    // At 720 dpi it interleaves passes whose rows lie 1/90 in apart, and each
    // row's dots are drawn as tall as that: 360 dpi.
    {"StylusColor600", Maker::Gutenprint, "escp2-600", 5, 360, true, 0},
    // Its colour nozzles sit above one another: its colours land up to
    // 2/3 in apart, an offset its stream does not carry.
    {"StylusC80", Maker::Gutenprint, "escp2-c80", 5, 720, true, 50},
};

INSTANTIATE_TEST_SUITE_P(Prnview, EscP2Driver, testing::ValuesIn(drivers),
                         [](const testing::TestParamInfo<DriverCase>& info) { return std::string(info.param.name); });
}  // namespace
