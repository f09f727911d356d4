#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "arguments.h"
#include "commandline.h"
#include "documentfiles.h"
#include "hostfiles.h"
#include "interrupts.h"
#include "options.h"
#include "preview/model/printer.h"
#include "progress.h"
#include "render.h"
#include "sheetfilter.h"
#include "target.h"

namespace {

constexpr std::string_view helpText =
    "Turns the stream a program sent to an Epson ESC/P dot-matrix printer (9-pin\n"
    "or 24-pin) into a document to read, search and print: a PDF with the text as\n"
    "real text, or one PNG or SVG picture per sheet. FILE or - (the default) is the\n"
    "stream; standard input is read when there is none.\n"
    "\n"
    "Options:\n"
    "  -o OUT             the output (default: FILE with the format's extension;\n"
    "                     - for standard output); PNG and SVG give OUT-1.png, ...\n"
    "  -f, --format pdf|png|svg\n"
    "                     the format (default: from OUT's extension, else pdf)\n"
    "  --paper letter|a4|legal|WxH\n"
    "                     the sheet, such as 8.5x11in or 210x297mm (default letter)\n"
    "  --offset X,Y       the print head's home on the sheet (default 0.25in,0.25in)\n"
    "  --printer 9|24|auto\n"
    "                     the printer family (default auto: from the first 64 KB)\n"
    "  --dpi N            the PNG pictures' resolution (default 144)\n"
    "  --font FAMILY      the monospace font family (default monospace)\n"
    "  --pages FIRST-LAST only those sheets, such as 3-5, 3 or 3-\n"
    "  -q                 no warnings and no progress\n"
    "\n";
// With glimprint, in each host's shell.
constexpr HostText exampleText = {
    "Example, with glimprint:  LPT1='|prnview -o listing.pdf' glimprint\n",
    "Example, with glimprint:  glimprint, then  prnview PRINTER.PRN  (PRINTER.pdf)\n",
};

// The first bytes read decide the family when it is not given.
constexpr std::size_t detectionLength = 64 * 1024;
constexpr std::size_t readLength = 64 * 1024;

int WrongCommandLine(const std::string& reason)
{
    std::fprintf(stderr, "prnview: %s\nUsage: prnview %.*s\nTry 'prnview --help' for more.\n", reason.c_str(),
                 static_cast<int>(commandSynopsis.size()), commandSynopsis.data());
    return 2;
}

int Failed(const std::string& name, const std::string& reason)
{
    std::fprintf(stderr, "prnview: %s: %s\n", name.c_str(), reason.c_str());
    return 1;
}

struct Run {
    CommandLine line;
    OutputFormat format = OutputFormat::Pdf;
    std::string inputName;  // for messages
    OutputTarget target;
    bool showProgress = false;   // standard error is a terminal, and not -q
    ProgressLine progress;
    std::int64_t inputSize = -1;  // of a regular file
    std::int64_t bytesRead = 0;
    std::int64_t sheets = 0;      // handed on by the printer
};

// Standard error takes text; false when it could not.
bool Wrote(const std::string& text) { return text.empty() || std::fputs(text.c_str(), stderr) >= 0; }

// A signal that ends the program removes what it had begun to write, and
// its progress line.
void EndOnSignal(Run& run)
{
    int sig = TakeTerminateSignal();
    if (sig == 0 && TakeInterrupt()) sig = SIGINT;
    if (sig == 0) return;
    Wrote(ClearProgress(run.progress));
    DiscardTarget(run.target);
    EndWithSignal(sig);
}

// A message standard error does not take (its reader gone, its disk full)
// ends the run as a signal does: it could not say how the run ended.
void Tell(Run& run, const std::string& text)
{
    if (Wrote(text)) return;
    EndOnSignal(run);  // the SIGPIPE that came with it
    DiscardTarget(run.target);
    std::exit(1);
}

void ShowProgress(Run& run)
{
    if (run.showProgress)
        Tell(run, UpdateProgress(run.progress, ProgressClock::now(), run.sheets, run.bytesRead, run.inputSize));
}

// Every message of a run first takes the progress line away.
void ClearProgressLine(Run& run) { Tell(run, ClearProgress(run.progress)); }

// Reads up to count bytes, fewer only at the end; -1 on an error (errno).
long ReadInput(int fd, std::uint8_t* bytes, std::size_t count, Run& run)
{
    std::size_t have = 0;
    while (have < count) {
        EndOnSignal(run);
        const long got = ReadHost(fd, bytes + have, static_cast<long>(count - have));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    return static_cast<long>(have);
}

void Say(Run& run, const std::string& text)
{
    if (run.line.quiet) return;
    ClearProgressLine(run);
    Tell(run, "prnview: " + text + "\n");
}

// A write that failed as its reader went away ends the run with the
// SIGPIPE that came, as any signal.
int ReportOutputFailure(Run& run, const Renderer& renderer)
{
    EndOnSignal(run);
    ClearProgressLine(run);
    DiscardTarget(run.target);
    const OutputFiles& files = run.target.files;
    if (!files.failedName.empty()) return Failed(files.failedName, files.reason);
    return Failed(run.target.output == "-" ? standardOutputName : run.target.output,
                  renderer.error.empty() ? "cannot be written" : renderer.error);
}

// What a run's rendering holds from its setup to its report.
struct Rendering {
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(std::max(detectionLength, readLength));
    long got = 0;            // bytes in buffer not yet fed to the printer
    Renderer renderer;
    bool fellBackWarned = false;  // the font asked for is said to be missing
    bool serifWarned = false;     // letter quality is said to have no serif font
    bool rendered = true;    // every sheet taken so far drawn and written
    SheetFilter filter;
    PrinterModel printer;
};

// Reads the first bytes, which decide the family when none is given, and
// starts the renderer and the printer; 0, or the exit code of a failure.
int StartRendering(Run& run, int fd, Rendering& r)
{
    r.got = ReadInput(fd, r.buffer.data(), detectionLength, run);
    if (r.got < 0) return Failed(run.inputName, std::strerror(errno));

    PaperSetup paper;
    paper.sheetWidth = run.line.sheetWidth;
    paper.sheetHeight = run.line.sheetHeight;
    paper.offsetX = run.line.offsetX;
    paper.offsetY = run.line.offsetY;
    switch (run.line.printer) {
    case FamilyChoice::Auto: paper.family = DetectFamily(r.buffer.data(), static_cast<std::size_t>(r.got)); break;
    case FamilyChoice::NinePin: paper.family = PrinterFamily::NinePin; break;
    case FamilyChoice::TwentyFourPin: paper.family = PrinterFamily::TwentyFourPin; break;
    }

    RenderSetup setup;
    setup.format = run.format;
    setup.fontFamily = run.line.font;
    setup.dpi = run.line.dpi;
    setup.title = run.line.input;
    if (!StartRenderer(r.renderer, setup, TargetFor(run.target))) return ReportOutputFailure(run, r.renderer);
    // The fonts are looked up when the first text is drawn, and said then.

    r.filter.first = run.line.firstPage;
    r.filter.last = run.line.lastPage;
    PrinterSinks sinks;
    // A signal ends the run after the page it came in, whatever the format.
    sinks.page = [&run, &r](const Page& page) {
        ++run.sheets;
        const bool drawn = TakeSheet(r.filter, page);
        if (drawn) r.rendered = r.rendered && RenderPage(r.renderer, page);
        if (!r.fellBackWarned && r.renderer.familyFellBack) {
            Say(run, "font " + run.line.font + " not found, using " + r.renderer.familyFound);
            r.fellBackWarned = true;
        }
        if (drawn && !r.serifWarned && r.renderer.serifFound.empty() && !r.renderer.familyFound.empty() &&
            std::any_of(page.texts.begin(), page.texts.end(), [](const TextRun& t) { return t.serif; })) {
            Say(run, "no serif monospace font: letter quality drawn in " + r.renderer.familyFound);
            r.serifWarned = true;
        }
        ShowProgress(run);
        EndOnSignal(run);
    };
    sinks.warning = [&run](const PrinterWarning& warning) {
        Say(run, warning.offset >= 0 ? "offset " + std::to_string(warning.offset) + ": " + warning.text : warning.text);
    };
    StartPrinter(r.printer, paper, sinks);
    return 0;
}

// Feeds the stream to the printer until it ends or a sheet fails; 0, or
// the exit code of a failed read.
int ReadStream(Run& run, int fd, Rendering& r)
{
    while (r.got > 0 && r.rendered) {
        run.bytesRead += r.got;
        FeedPrinter(r.printer, r.buffer.data(), static_cast<std::size_t>(r.got));
        ShowProgress(run);
        r.got = ReadInput(fd, r.buffer.data(), readLength, run);
        if (r.got < 0) {
            const int error = errno;
            ClearProgressLine(run);
            DiscardTarget(run.target);
            return Failed(run.inputName, std::strerror(error));
        }
    }
    if (r.rendered) EndPrinter(r.printer);
    return 0;
}

// Completes the document and gives it its final name, or says why not;
// the run's exit code.
int ReportRun(Run& run, Rendering& r)
{
    if (r.filter.blankLeftOut > 0)
        Say(run, std::to_string(r.filter.blankLeftOut) + " blank sheets left out (more than " +
                     std::to_string(mostBlankSheetsInARow) + " in a row)");
    if (!r.rendered || !EndRenderer(r.renderer)) return ReportOutputFailure(run, r.renderer);
    ClearProgressLine(run);
    if (r.filter.drawn == 0) {
        DiscardTarget(run.target);
        return Failed(run.target.output == "-" ? standardOutputName : run.target.output,
                      "no sheet in --pages " + run.line.pages + ": the stream gives " + std::to_string(run.sheets));
    }
    EndOnSignal(run);  // one that came while the document was finished
    if (!CommitTarget(run.target)) return ReportOutputFailure(run, r.renderer);
    return 0;
}

int Render(Run& run, int fd)
{
    Rendering r;
    if (const int code = StartRendering(run, fd, r)) return code;
    if (const int code = ReadStream(run, fd, r)) return code;
    return ReportRun(run, r);
}

}  // namespace

int main(int argc, char** argv)
{
    HandleStandardOptions(argc, argv, "prnview", std::string(helpText) + std::string(ForThisHost(exampleText)),
                          commandSynopsis);
    Run run;
    std::string error;
    const std::vector<std::string> arguments = ProgramArguments(argc, argv);
    if (!ParseCommandLine(std::vector<std::string_view>(arguments.begin(), arguments.end()), run.line, error))
        return WrongCommandLine(error);
    run.format = ChosenFormat(run.line);
    // As compressors do: a stream of printer codes is not typed in.
    if (run.line.input.empty() && IsTerminal(0))
        return WrongCommandLine("standard input is a terminal: name the file to read");
    run.target.output = run.line.output;
    if (run.target.output.empty()) {
        if (!run.line.input.empty()) run.target.output = DefaultOutputName(run.line.input, run.format);
        else if (IsTerminal(1)) return WrongCommandLine("standard output is a terminal: name the output with -o");
        else run.target.output = "-";
    }
    if (run.target.output == "-" && run.format != OutputFormat::Pdf)
        return WrongCommandLine("PNG and SVG are one file per sheet: name the output with -o");

    UseBinaryStandardStreams();
    int fd = 0;
    run.inputName = "standard input";
    if (!run.line.input.empty()) {
        run.inputName = run.line.input;
        fd = OpenDocument(run.line.input);
        if (fd < 0) return Failed(run.inputName, std::strerror(errno));
    }
    if (run.target.output != "-" && IsSameFile(fd, run.target.output))
        return Failed(run.target.output, "is the input too: name another output with -o");
    if (run.line.dpiGiven && run.format != OutputFormat::Png && !run.line.quiet)
        std::fprintf(stderr, "prnview: --dpi applies to PNG only\n");
    run.inputSize = RegularFileSize(fd);
    run.showProgress = !run.line.quiet && IsTerminal(2);
    run.progress.start = ProgressClock::now();
    NoteInterrupts();
    return Render(run, fd);
}
