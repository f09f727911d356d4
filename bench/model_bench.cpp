// The console model, the frame encoder and the key decoder.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "frame.h"
#include "keys.h"
#include "mainflow.h"
#include "recorded_frames.h"
#include "screen.h"

namespace {
// Characters through WriteText into the menu window: every row wraps at the
// window's edge and, once the window is full, every row scrolls it.
void WriteTextWrapAndScroll(benchmark::State& state)
{
    StartSilentConsole();
    SetColorTextMode();
    SetTextWindow(23, 7, 80, 25);
    const std::string text(200, 'x');
    for (auto _ : state) WriteText(text);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(WriteTextWrapAndScroll);

// One installer session, as NextKey returns its keys; the model is kept at
// every key read, so frame k + 1 is what key k left on the screen.
struct ScriptKey {
    const char* name;
    std::string keys;
};
const std::vector<ScriptKey> installerScript = {
    {"menu key 2", "2"}, {"a", "a"}, {"b", "b"}, {"c", "c"}, {"d", "d"}, {"e", "e"},
    {"Left", {'\0', 75}}, {"Home", {'\0', 71}}, {"End", {'\0', 79}}, {"Backspace", "\b"},
    {"Home again", {'\0', 71}}, {"Del", {'\0', 83}}, {"Ins", {'\0', 82}}, {"Enter in the field", "\r"},
    {"menu key 4", "4"}, {"Enter on the colour screen", "\r"}, {"Up", {'\0', 72}},
    {"Esc on the colour screen", "\x1b"}, {"Esc at the menu", "\x1b"}, {"n", "n"},
};

const std::vector<Screen>& InstallerFrames()
{
    static const std::vector<Screen> frames = [] {
        std::string keys;
        for (const ScriptKey& k : installerScript) keys += k.keys;
        return RecordFrames(keys, RunInstaller);
    }();
    return frames;
}

int KeyIndex(std::string_view name)
{
    for (std::size_t i = 0; i < installerScript.size(); ++i)
        if (installerScript[i].name == name) return static_cast<int>(i);
    return -1;
}

// The frame that a key's effect costs: the terminal shows what the frames
// before it made it show, and the encoder sends the difference.
void FrameAfterKey(benchmark::State& state, std::string_view key)
{
    const std::vector<Screen>& frames = InstallerFrames();
    const int k = KeyIndex(key);
    if (k < 0 || k + 1 >= static_cast<int>(frames.size())) {
        state.SkipWithError("the installer did not reach that key");
        return;
    }
    TerminalView shown;
    InvalidateView(shown, ScreenColumns, ScreenRows);
    std::string out;
    for (int i = 0; i <= k; ++i) EncodeFrame(frames[i], shown, out);
    TerminalView view;
    for (auto _ : state) {
        view = shown;
        out.clear();
        EncodeFrame(frames[k + 1], view, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}

// The whole first screen, to a terminal whose contents are unknown.
void FirstFrame(benchmark::State& state)
{
    const std::vector<Screen>& frames = InstallerFrames();
    TerminalView view;
    std::string out;
    for (auto _ : state) {
        InvalidateView(view, ScreenColumns, ScreenRows);
        out.clear();
        EncodeFrame(frames.front(), view, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(FirstFrame);
BENCHMARK_CAPTURE(FrameAfterKey, TypedCharacter, "b");
BENCHMARK_CAPTURE(FrameAfterKey, CursorMove, "Left");
BENCHMARK_CAPTURE(FrameAfterKey, MenuAfterClearWindow, "Enter in the field");
BENCHMARK_CAPTURE(FrameAfterKey, ColourScreenAfterEnter, "Enter on the colour screen");

// Terminal bytes of typing and editing, in reads of the size a terminal
// read delivers.
std::string KeyTraffic()
{
    const std::string piece = "Directory *.DOC\x1b[D\x1b[C\x1b[H\x1b[F\x7f\x1b[3~\x1b[2~\x1bOP\x1b[15~\x1b[A\x1b[B"
                              "\xc3\xa9\xc2\xbb\r\t\x1b[Z\x1bn\x1b[5~\x1b[6~";
    std::string bytes;
    while (bytes.size() < 64 * 1024) bytes += piece;
    return bytes;
}

void DecodeKeys(benchmark::State& state)
{
    const std::string bytes = KeyTraffic();
    constexpr std::size_t readSize = 4096;
    std::int64_t keys = 0;
    for (auto _ : state) {
        KeyDecoder decoder;
        for (std::size_t at = 0; at < bytes.size(); at += readSize) {
            FeedKeyBytes(decoder, std::string_view(bytes).substr(at, readSize), 0);
            for (TakenKey k = TakeKey(decoder, 0); k.result != TakenKey::None; k = TakeKey(decoder, 0)) ++keys;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    state.counters["keys"] = benchmark::Counter(static_cast<double>(keys), benchmark::Counter::kIsRate);
}
BENCHMARK(DecodeKeys);
}  // namespace
