// prnview on long streams: a 5 MB plain-text listing and 1 MB bit-image
// streams to PDF (made here, and printed by Ghostscript's epson driver),
// text to PNG, beside the text-to-PDF routes a user would otherwise take
// (enscript into ps2pdf, and CUPS's texttopdf) on the same text, a one-page
// listing beside texttopdf printing one line, and its peak memory on 50 MB;
// 10 MB of Ghostscript's dense pictures (eps9high, epson at 360 x 180 dpi)
// to PDF, SVG and PNG beside Ghostscript making that stream from its
// PostScript, and drawing it as pnggray; the peak memory of a dense sheet of
// four inks; and a Stylus page of ESC/P 2 raster at 1440 x 720 dpi in four
// inks. Usage: render_bench [--runs=N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "scratch_dir.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Measure {
    double seconds = 0;
    double cpuSeconds = 0;   // user and system time, which the machine's load moves less
    long peakKilobytes = 0;  // the command's own, or its shell's for a pipeline
    bool ok = false;
};

// Runs argv with its output thrown away; the wall time and peak memory.
// posix_spawn shares this process's memory until the exec, so the peak is
// the command's alone.
Measure RunOnce(const std::vector<std::string>& argv)
{
    Measure measure;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd <= 2; ++fd) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (failed != 0 || wait4(pid, &status, 0, &usage) != pid) return measure;
    measure.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    measure.peakKilobytes = usage.ru_maxrss;
    measure.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    measure.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return measure;
}

// The median time of the runs, and the largest peak.
Measure MedianOf(std::vector<Measure>& all)
{
    std::sort(all.begin(), all.end(), [](const Measure& a, const Measure& b) { return a.seconds < b.seconds; });
    Measure median = all[all.size() / 2];
    for (const Measure& m : all) {
        median.peakKilobytes = std::max(median.peakKilobytes, m.peakKilobytes);
        median.ok = median.ok && m.ok;
    }
    return median;
}

// The median of runs, after one run not counted.
Measure Median(const std::vector<std::string>& argv, int runs)
{
    RunOnce(argv);
    std::vector<Measure> all;
    for (int i = 0; i < runs; ++i) all.push_back(RunOnce(argv));
    return MedianOf(all);
}

// Writes the file a piece at a time, so that this process stays small: a
// command's peak memory includes the size of the process that started it.
struct PieceWriter {
    std::FILE* file;
    std::string piece;
    std::size_t written = 0;
    explicit PieceWriter(const char* name) : file(std::fopen(name, "wb")) {}
    ~PieceWriter()
    {
        Flush();
        if (file) std::fclose(file);
    }
    void Add(std::string_view bytes)
    {
        piece += bytes;
        if (piece.size() >= 65536) Flush();
    }
    void Flush()
    {
        if (file) std::fwrite(piece.data(), 1, piece.size(), file);
        written += piece.size();
        piece.clear();
    }
    std::size_t Size() const { return written + piece.size(); }
};

// Lines as a listing has them: a number, words, digits; 66 per sheet.
void WriteTextLines(const char* name, std::size_t size, const char* lineEnd)
{
    PieceWriter out(name);
    for (int n = 1; out.Size() < size; ++n) {
        char line[96];
        std::snprintf(line, sizeof line, "%6d  Bold (emphasized) on  27 69  the quick brown fox, 0123456789%s", n,
                      lineEnd);
        out.Add(line);
    }
}

// Rows of 8 pins at 60 dpi across 8 inches, each moved down 8/72 in
// (ESC J 24). Shapes: bars and a disc, long runs of dots as a chart or a
// logo has them. Scattered: a diagonal of single dots through stripes, the
// worst case, a rectangle for nearly every dot.
void WriteImageRows(const char* name, std::size_t size, bool scattered)
{
    PieceWriter out(name);
    constexpr int columns = 480;
    for (int row = 0; out.Size() < size; ++row) {
        std::string stream;
        stream += "\x1bK";
        stream += static_cast<char>(columns & 0xFF);
        stream += static_cast<char>(columns >> 8);
        for (int x = 0; x < columns; ++x) {
            unsigned pattern = 0;
            if (scattered) {
                pattern = ((x / 8 + row) % 3 == 0 ? 0xFFu : 0x00u) | (1u << ((x + row) % 8));
            } else {
                const int dx = x - 240, dy = (row % 60) * 8 - 240;
                const bool disc = dx * dx + dy * dy < 160 * 160;
                const bool bar = x < (row * 37) % columns && row % 4 != 0;
                pattern = disc != bar ? 0xFFu : 0x00u;
            }
            stream += static_cast<char>(pattern & 0xFF);
        }
        stream += "\r\x1bJ\x18";
        out.Add(stream);
    }
}

// A Stylus page as Gutenprint sends it at its finest: a letter sheet of
// raster rows at 1440 x 720 dpi in four inks (ESC i, run-length packed),
// each ink a halftone of literal runs and repeats across 8 in, over 10 in.
void WriteStylusPage(const char* name)
{
    PieceWriter out(name);
    const auto bytes = [](std::initializer_list<int> values) {
        std::string s;
        for (int v : values) s += static_cast<char>(v);
        return s;
    };
    out.Add("\x1b@" + bytes({0x1b, '(', 'G', 1, 0, 1}) + bytes({0x1b, '(', 'U', 5, 0, 1, 1, 1, 0xA0, 0x05}) +
            bytes({0x1b, '(', 'D', 4, 0, 0x40, 0x38, 20, 10}));
    constexpr int rowBytes = 1440, rows = 7200;  // 8 in at 1440 dpi, 10 in at 720
    const int inks[] = {0, 1, 2, 4};
    for (int row = 0; row < rows; ++row) {
        for (int ink : inks) {
            std::string line = "\r" + bytes({0x1b, 'i', ink, 1, 1, rowBytes & 0xFF, rowBytes >> 8, 1, 0});
            for (int at = 0; at < rowBytes; at += 96) {
                line += static_cast<char>(31);  // 32 bytes as they are, then 64 repeated
                for (int i = 0; i < 32; ++i) line += static_cast<char>((row * 7 + ink * 13 + at + i * 29) & 0xFF);
                line += static_cast<char>(257 - 64);
                line += static_cast<char>(ink == 0 ? 0x88 : 0x55 << (row % 2));
            }
            out.Add(line);
        }
        out.Add(bytes({0x1b, '(', 'v', 2, 0, 2, 0}));  // 1/720 in down
    }
    out.Add("\f");
}

// Pages of grey bars, a grey disc and text, as a chart has them, for
// Ghostscript to halftone.
void WriteChart(const char* name, int pages)
{
    std::FILE* out = std::fopen(name, "w");
    if (!out) return;
    std::fprintf(out, "%%!PS\n/Helvetica findfont 14 scalefont setfont\n");
    for (int page = 0; page < pages; ++page) {
        for (int bar = 0; bar < 12; ++bar)
            std::fprintf(out, "%.2f setgray 40 %d %d 50 rectfill 0 setgray 40 %d moveto (Bar %d) show\n",
                         (bar + page) % 10 / 10.0, 40 + bar * 60, 200 + (bar * 37 + page * 11) % 330, 94 + bar * 60, bar);
        std::fprintf(out, "0.6 setgray 430 400 120 0 360 arc fill showpage\n");
    }
    std::fclose(out);
}

// The medians of two commands run in turn, so that both see the same load.
std::pair<Measure, Measure> MediansSideBySide(const std::vector<std::string>& first,
                                              const std::vector<std::string>& second, int runs)
{
    RunOnce(first);
    RunOnce(second);
    std::vector<Measure> firsts, seconds;
    for (int i = 0; i < runs; ++i) {
        firsts.push_back(RunOnce(first));
        seconds.push_back(RunOnce(second));
    }
    return {MedianOf(firsts), MedianOf(seconds)};
}

bool Installed(const char* program)
{
    const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

void Row(const char* name, double megabytes, const Measure& m, const fs::path& output)
{
    std::error_code ignored;
    const auto size = fs::file_size(output, ignored);
    std::printf("%-40s %6.1f MB %8.3f s %8.1f MB/s %8.1f MB %10.0f KB%s\n", name, megabytes, m.seconds,
                megabytes / m.seconds, m.peakKilobytes / 1024.0, size == static_cast<std::uintmax_t>(-1) ? 0.0 : size / 1024.0,
                m.ok ? "" : "  (failed)");
}

// Ghostscript's printing of PostScript for one of its Epson devices.
std::vector<std::string> GhostscriptCommand(const std::vector<std::string>& device, const std::string& input,
                                            const std::string& output)
{
    std::vector<std::string> argv = {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sPAPERSIZE=letter"};
    argv.insert(argv.end(), device.begin(), device.end());
    argv.push_back("-sOutputFile=" + output);
    argv.push_back(input);
    return argv;
}

// A dense driver's stream of about 10 MB: the stream Ghostscript makes
// from its PostScript is the yardstick for every format prnview draws it
// in, and pnggray at 144 dpi for the PNG.
void DensePictures(const char* name, const std::vector<std::string>& device, int pages, int runs)
{
    const std::string stem = name, postscript = stem + ".ps", stream = stem + ".prn";
    WriteChart(postscript.c_str(), pages);
    const Measure made = Median(GhostscriptCommand(device, postscript, stream), runs);
    std::error_code ignored;
    const double megabytes = static_cast<double>(fs::file_size(stream, ignored)) / (1 << 20);
    Row((stem + ": gs makes the stream").c_str(), megabytes, made, stream);
    const Measure gray = Median(GhostscriptCommand({"-sDEVICE=pnggray", "-r144"}, postscript, stem + "-gs%d.png"), runs);
    Row((stem + ": gs pnggray 144 dpi").c_str(), megabytes, gray, stem + "-gs1.png");
    struct Format {
        const char* extension;
        const char* firstFile;  // the name's ending of the first file written
        const Measure& yardstick;
        const char* against;
        const char* target;
    };
    const Format formats[] = {{"pdf", ".pdf", made, "gs making the stream", " (target: at most 1x the time)"},
                              {"svg", "-1.svg", made, "gs making the stream", ""},
                              {"png", "-1.png", gray, "gs pnggray", ""}};
    std::string ratios;
    for (const Format& f : formats) {
        const Measure m = Median({PRNVIEW_PATH, "-q", "-o", stem + "." + f.extension, stream}, runs);
        Row(("prnview, " + stem + " to " + f.extension).c_str(), megabytes, m, stem + f.firstFile);
        char line[200];
        std::snprintf(line, sizeof line, "%s to %s: %.2fx the time of %s, %.2fx its processor time%s\n",
                      stem.c_str(), f.extension, m.seconds / f.yardstick.seconds, f.against,
                      m.cpuSeconds / f.yardstick.cpuSeconds, f.target);
        ratios += line;
    }
    std::printf("%s", ratios.c_str());
}
}  // namespace

int main(int argc, char** argv)
{
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0) runs = std::max(1, std::atoi(argv[i] + 7));
        else {
            std::fprintf(stderr, "Usage: render_bench [--runs=N]\n");
            return 2;
        }
    }
    ScratchDir scratch;
    constexpr std::size_t megabyte = 1 << 20;
    const double bigSize = 50;
    WriteTextLines("text.txt", 5 * megabyte, "\n");
    WriteTextLines("text.prn", 5 * megabyte, "\r\n");
    WriteImageRows("shapes.prn", megabyte, false);
    WriteImageRows("scattered.prn", megabyte, true);
    WriteTextLines("big.prn", static_cast<std::size_t>(bigSize * megabyte), "\r\n");
    WriteTextLines("text1.txt", megabyte, "\n");
    WriteTextLines("pages.prn", megabyte / 4, "\r\n");
    WriteStylusPage("stylus.prn");
    WriteTextLines("text1.prn", megabyte, "\r\n");
    WriteTextLines("text10.prn", 10 * megabyte, "\r\n");
    WriteTextLines("text10.txt", 10 * megabyte, "\n");
    WriteTextLines("sheet.prn", 60 * 72, "\r\n");  // one sheet of 60 lines
    WriteTextLines("line.txt", 1, "\n");
    // 1 MB of halftoned pages through Ghostscript's 9-pin epson driver at
    // 60 x 72 dpi, where Ghostscript is installed.
    const bool ghostscript = Installed("gs");
    double halftoneMegabytes = 0;
    if (ghostscript) {
        WriteChart("chart.ps", 36);
        std::system("gs -q -dSAFER -dBATCH -dNOPAUSE -sPAPERSIZE=letter -sDEVICE=epson -r60x72 "
                    "-sOutputFile=halftone.prn chart.ps");
        std::error_code ignored;
        halftoneMegabytes = static_cast<double>(fs::file_size("halftone.prn", ignored)) / megabyte;
    }

    std::printf("%-40s %9s %10s %13s %11s %13s\n", "", "input", "time", "speed", "peak memory", "output");
    const Measure textRun = Median({PRNVIEW_PATH, "-q", "-o", "text.pdf", "text.prn"}, runs);
    Row("prnview, text to PDF", 5, textRun, "text.pdf");
    const Measure shapesRun = Median({PRNVIEW_PATH, "-q", "-o", "shapes.pdf", "shapes.prn"}, runs);
    Row("prnview, bit image (shapes)", 1, shapesRun, "shapes.pdf");
    const Measure scatteredRun = Median({PRNVIEW_PATH, "-q", "-o", "scattered.pdf", "scattered.prn"}, runs);
    Row("prnview, bit image (scattered dots)", 1, scatteredRun, "scattered.pdf");
    std::optional<Measure> halftoneRun;
    if (halftoneMegabytes > 0) {
        halftoneRun = Median({PRNVIEW_PATH, "-q", "-o", "halftone.pdf", "halftone.prn"}, runs);
        Row("prnview, Ghostscript halftone (epson)", halftoneMegabytes, *halftoneRun, "halftone.pdf");
    } else {
        std::printf("gs is not installed: no halftone row (apt-get install ghostscript)\n");
    }
    {
        std::error_code ignored;
        const double stylusMegabytes = static_cast<double>(fs::file_size("stylus.prn", ignored)) / megabyte;
        const Measure stylusRun = Median({PRNVIEW_PATH, "-q", "-o", "stylus.pdf", "stylus.prn"}, runs);
        Row("prnview, 1440 x 720 dpi in 4 inks", stylusMegabytes, stylusRun, "stylus.pdf");
    }
    const Measure pngRun = Median({PRNVIEW_PATH, "-q", "-o", "pages.png", "pages.prn"}, runs);
    Row("prnview, text to PNG (page 1)", 0.25, pngRun, "pages-1.png");
    const Measure bigRun = Median({PRNVIEW_PATH, "-q", "-o", "big.pdf", "big.prn"}, 1);
    Row("prnview, 50 MB of text", bigSize, bigRun, "big.pdf");

    std::optional<Measure> peerRun, peerSmallRun;
    if (Installed("enscript") && Installed("ps2pdf")) {
        peerRun = Median({"/bin/sh", "-c", "enscript -q -B -f Courier12 -o - text.txt | ps2pdf - text-enscript.pdf"},
                         runs);
        Row("enscript -B -f Courier12 | ps2pdf", 5, *peerRun, "text-enscript.pdf");
        peerSmallRun = Median(
            {"/bin/sh", "-c", "enscript -q -B -f Courier12 -o - text1.txt | ps2pdf - text1-enscript.pdf"}, runs);
        Row("enscript | ps2pdf, 1 MB of text", 1, *peerSmallRun, "text1-enscript.pdf");
    } else {
        std::printf("enscript or ps2pdf is not installed: no comparison (apt-get install enscript ghostscript)\n");
    }

    if (ghostscript) {
        std::printf("\n");
        DensePictures("eps9high", {"-sDEVICE=eps9high"}, 14, runs);
        DensePictures("epson360x180", {"-sDEVICE=epson", "-r360x180"}, 12, runs);
    }
    std::printf("\n");
    for (const char* format : {"pdf", "svg", "png"}) {
        const std::string output = std::string("dense.") + format;
        const Measure dense = Median({DENSE_PAGE_PATH, output, format}, 1);
        std::printf("dense sheet of four inks to %s (the model's finest grid): %.2f s, peak memory %.1f MB%s\n", format,
                    dense.seconds, dense.peakKilobytes / 1024.0, dense.ok ? "" : "  (failed)");
    }
    // CUPS's filter from text to PDF, as CUPS runs it: job, user, title,
    // copies, options, file; the PDF on standard output.
    constexpr const char* texttopdf = "/usr/lib/cups/filter/texttopdf";
    std::vector<std::pair<std::string, std::pair<Measure, Measure>>> beside;
    if (fs::exists(texttopdf)) {
        const auto filter = [&](const char* file) { return std::vector<std::string>{texttopdf, "1", "user", "title", "1", "", file}; };
        const struct {
            const char *name, *prn, *txt;
            double megabytes;
            int runs;
        } pairs[] = {
            {"1 MB of text", "text1.prn", "text1.txt", 1, runs * 3},
            {"10 MB of text", "text10.prn", "text10.txt", 10, runs},
            {"one page (texttopdf: one line)", "sheet.prn", "line.txt", 0.004, runs * 10},
        };
        for (const auto& pair : pairs) {
            // Both write to standard output, so that neither waits for a file to reach the disk.
            const auto measured =
                MediansSideBySide({PRNVIEW_PATH, "-q", "-o", "-", pair.prn}, filter(pair.txt), pair.runs);
            Row((std::string("prnview, ") + pair.name).c_str(), pair.megabytes, measured.first, "");
            Row("  texttopdf beside it", pair.megabytes, measured.second, "");
            beside.emplace_back(pair.name, measured);
        }
    } else {
        std::printf("texttopdf is not installed: no comparison with CUPS (apt-get install cups-filters)\n");
    }

    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    std::printf("\n(each peak includes the %.1f MB of this benchmark, which started the command)\n",
                self.ru_maxrss / 1024.0);
    std::printf("peak memory on 50 MB: %.1f MB (target: under 64 MB)\n", bigRun.peakKilobytes / 1024.0);
    if (peerRun) std::printf("text to PDF: prnview %.1fx as fast as enscript | ps2pdf\n", peerRun->seconds / textRun.seconds);
    for (const auto& [name, measured] : beside)
        std::printf("%s: prnview %.2fx texttopdf's time (target: at most %.1fx)\n", name.c_str(),
                    measured.first.seconds / measured.second.seconds, name.find("one page") != std::string::npos ? 1.2 : 1.0);
    if (halftoneRun) {
        std::error_code ignored;
        const double pdfMegabytes = static_cast<double>(fs::file_size("halftone.pdf", ignored)) / megabyte;
        const double perMegabyte = halftoneRun->seconds / halftoneMegabytes;
        std::printf("halftone to PDF: %.2f s a megabyte, a PDF of %.2f MB a megabyte (target: at most 3 MB)\n",
                    perMegabyte, pdfMegabytes / halftoneMegabytes);
        if (peerSmallRun)
            std::printf("halftone against enscript | ps2pdf on 1 MB of text: %.1fx as fast (target: at least 1x)\n",
                        peerSmallRun->seconds / perMegabyte);
    }
    std::error_code ignored;
    std::printf("a text page at 144 dpi as PNG: %.0f KB (target: at most 100 KB)\n",
                static_cast<double>(fs::file_size("pages-1.png", ignored)) / 1024.0);
    bool besideOk = true;
    for (const auto& entry : beside) besideOk = besideOk && entry.second.first.ok && entry.second.second.ok;
    return besideOk && textRun.ok && shapesRun.ok && scatteredRun.ok && bigRun.ok && pngRun.ok && (!halftoneRun || halftoneRun->ok)
               ? 0
               : 1;
}
