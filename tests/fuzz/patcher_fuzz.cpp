// Any file as ORV.EXE: the patch changes only the 34 block bytes after the
// first marker within the first 60000 bytes, all of them or, when the
// file's end cuts the block off, none; never the length; it says which
// outcome it had, and a second patch with the same settings changes nothing.
#include <cstdint>
#include <string>

#include "config.h"
#include "files.h"
#include "fuzzsupport.h"
#include "patcher.h"
#include "screen.h"
#include "testfrontend.h"

namespace {
constexpr const char* ExeName = "ORV.EXE";
constexpr std::string_view Marker = "OrvConfigure";
constexpr int SkippedOffsets[] = {26, 28};  // the high bytes of the two sensitivities

// Where the block starts: after the first marker a single forward scan
// meets. A match that breaks off resumes after the byte that broke it, so
// that byte never starts a match. The marker is looked for in the window
// only; -1 when there is none or its block does not fit in the file.
long BlockStart(std::string_view bytes)
{
    const std::string_view window = bytes.substr(0, PatchWindow);
    for (std::size_t at = 0; at < window.size();) {
        if (window[at] != Marker[0]) {
            ++at;
            continue;
        }
        std::size_t matched = 1;
        while (matched < Marker.size() && at + matched < window.size() && window[at + matched] == Marker[matched])
            ++matched;
        if (matched == Marker.size())
            return at + matched + ConfigBlockSize <= bytes.size() ? static_cast<long>(at + matched) : -1;
        at += matched + 1;
    }
    return -1;
}

// The block's bytes for c, by offset; offsets 26 and 28 are not written.
std::string BlockFor(const ConfigRecord& c)
{
    std::string b(ConfigBlockSize, '\0');
    b[0] = static_cast<char>(c.videoMode);
    b[1] = static_cast<char>(c.directoryMask.length);
    const std::string_view mask = Text(c.directoryMask);
    std::copy(mask.begin(), mask.end(), b.begin() + 2);
    const std::uint8_t colours[] = {c.menuBackground, c.editorBackground, c.normalTextColor, c.blockTextColor, c.menuBorder,
                                    c.editorBorder, c.menuColor, c.timeBoxColor, c.menuFiles, c.menuDirectories};
    for (int i = 0; i < 10; ++i) b[14 + i] = static_cast<char>(colours[i]);
    b[24] = static_cast<char>(c.mouseCheck);
    b[25] = static_cast<char>(c.mouseXSensitivity & 0xFF);
    b[27] = static_cast<char>(c.mouseYSensitivity & 0xFF);
    b[29] = static_cast<char>(c.snowCheck);
    b[30] = static_cast<char>(c.monoDisplay);
    b[31] = static_cast<char>(c.keyRepeatRate);
    b[32] = static_cast<char>(c.keyRepeatDelay);
    b[33] = static_cast<char>(c.autoDetectRows);
    return b;
}

// Unlike the defaults in every byte: a full mask, a negative sensitivity.
ConfigRecord Unusual()
{
    ConfigRecord c;
    c.videoMode = 4;
    Assign(c.directoryMask, "ABCDEFGHIJKL");
    c.menuBackground = 1, c.editorBackground = 2, c.normalTextColor = 3, c.blockTextColor = 4, c.menuBorder = 5;
    c.editorBorder = 9, c.menuColor = 5, c.timeBoxColor = 10, c.menuFiles = 13, c.menuDirectories = 14;
    c.mouseCheck = 0, c.mouseXSensitivity = -1, c.mouseYSensitivity = 300;
    c.snowCheck = 1, c.monoDisplay = 1, c.keyRepeatRate = 31, c.keyRepeatDelay = 3, c.autoDetectRows = 0;
    return c;
}

// Patches ORV.EXE with c; the first two screen rows tell the outcome.
std::string Patch(const ConfigRecord& c)
{
    Expect(RunOnTestConsole("", [&] { PatchExecutable(c); }) == -1, "the patch ends nothing");
    Expect(LastResult() == 0, "no failure stays pending after the patch");
    return ScreenRowTrimmed(1) + "|" + ScreenRowTrimmed(2);
}

void ExpectPatched(std::string_view before, std::string_view after, const ConfigRecord& c)
{
    Expect(after.size() == before.size(), "the file keeps its length");
    const long start = BlockStart(before);
    if (start < 0) {
        Expect(after == before, "without a whole block nothing changes");
        return;
    }
    const std::string block = BlockFor(c);
    for (std::size_t i = 0; i < before.size(); ++i) {
        const long offset = static_cast<long>(i) - start;
        const bool inBlock =
            offset >= 0 && offset < ConfigBlockSize && offset != SkippedOffsets[0] && offset != SkippedOffsets[1];
        Expect(after[i] == (inBlock ? block[offset] : before[i]), inBlock ? "the block holds the settings" : "a byte outside the block never changes");
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (EnterScratchDirectory(), true);
    (void)ready;
    const std::string before(reinterpret_cast<const char*>(data), size);
    const ConfigRecord c = size % 2 ? Unusual() : ConfigRecord{};
    WriteWholeFile(ExeName, before);

    const std::string outcome = Patch(c);
    const std::string after = ReadWholeFile(ExeName);
    ExpectPatched(before, after, c);
    const bool found = BlockStart(before) >= 0;
    Expect(outcome == (found ? "|ORV.EXE  updated" : "Target code not found- Orvilline NOT updated|"),
           "the console tells the outcome");

    Patch(c);
    Expect(ReadWholeFile(ExeName) == after, "a second patch with the same settings writes the same bytes");
    return 0;
}
