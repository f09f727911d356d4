// The installer's patch of ORV.EXE, the loading of the code table and the
// listing of key files on the printer, each on files made for the run in a
// scratch directory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "codetable.h"
#include "config.h"
#include "files.h"
#include "listing.h"
#include "patcher.h"
#include "platform/printer.h"
#include "recorded_frames.h"
#include "scratch_dir.h"
#include "screen.h"

namespace {
// An ORV.EXE of the whole patch window with the marker near its end, so
// that the scan passes nearly every byte.
std::string ExecutableImage()
{
    std::string image(PatchWindow, '\0');
    std::uint32_t seed = 12345;
    for (char& c : image) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 24);
    }
    image.replace(PatchWindow - 1000, Text(ConfigMarker).size(), Text(ConfigMarker));
    return image;
}

void PatchExecutable60000(benchmark::State& state)
{
    ScratchDir dir;
    WriteWholeFile("ORV.EXE", ExecutableImage());
    StartSilentConsole();
    SetColorTextMode();
    SetTextWindow(23, 7, 80, 25);
    const ConfigRecord config;
    for (auto _ : state) PatchExecutable(config);
    state.SetBytesProcessed(state.iterations() * PatchWindow);
}
BENCHMARK(PatchExecutable60000);

// An entry line: the name in columns 1..39, the codes from column 40.
std::string EntryLine(int n)
{
    std::string line = "Entry " + std::to_string(n);
    line.resize(39, ' ');
    return line + std::to_string(n % 128) + " 15 3\r\n";
}

void LoadCodeTable100(benchmark::State& state)
{
    ScratchDir dir;
    std::string text;
    for (int n = 1; n <= MaxCodeEntries; ++n) text += "; a remark between the entries\r\n" + EntryLine(n);
    WriteWholeFile(std::string(KeyFileName), text);
    StartSilentConsole();
    SetColorTextMode();
    for (auto _ : state) LoadCodeTable();
    if (codeTable.count != MaxCodeEntries) state.SkipWithError("the table did not take 100 entries");
}
BENCHMARK(LoadCodeTable100);

// A key file: the header's entry lines, then text lines of every length
// from empty to past the 80 characters read, up to the given size.
std::string KeyFileOfSize(std::size_t size)
{
    std::string text;
    for (int n = 1; n <= 15; ++n) text += EntryLine(n);
    const std::string words = "The printer codes frame each text line of the listing; code lines get numbers. ";
    std::string line;
    for (std::size_t n = 0; text.size() < size; ++n) {
        line.clear();
        for (std::size_t length = (n * 37) % 97; line.size() < length;) line += words;
        line.resize((n * 37) % 97);
        text += line;
        text += "\r\n";
    }
    return text;
}

void ListKeyFile(benchmark::State& state)
{
    const std::size_t size = static_cast<std::size_t>(state.range(0)) << 20;
    ScratchDir dir;
    WriteWholeFile(std::string(KeyFileName), KeyFileOfSize(size));
    setenv("LPT1", (dir.Path() / "listing.prn").c_str(), 1);
    StartSilentConsole();
    SetColorTextMode();
    LoadCodeTable();
    Listing listing;
    listing.listingPrefix = CodeString(2);
    listing.listingSuffix = CodeString(1);
    try {
        for (auto _ : state) {
            OpenPrinter();
            if (!OpenKeyFile(listing) || LastResult() != 0) {
                state.SkipWithError("the key file or the printer did not open");
                break;
            }
            PrintListing(listing);
            CloseTextFile(listing.keyFile);
            ClosePrinter();
            SetColorTextMode();
        }
    } catch (const ProgramEnded& end) {
        state.SkipWithError(end.errorText.c_str());
    }
    unsetenv("LPT1");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}
BENCHMARK(ListKeyFile)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}  // namespace
