#include "patcher.h"

#include <algorithm>
#include <variant>
#include <vector>

#include "console.h"
#include "files.h"
#include "screen.h"

namespace {
// A field of the block and the setting it holds: a byte, a word (the
// sensitivities) or the mask (its length, then its 12 characters).
using BlockSetting = std::variant<std::uint8_t ConfigRecord::*, std::int16_t ConfigRecord::*,
                                  ShortString<12> ConfigRecord::*>;
struct BlockField {
    int offset;
    int width;
    BlockSetting setting;
};

// The block, field by field, in its order.
constexpr BlockField BlockFields[] = {
    {0, 1, &ConfigRecord::videoMode},
    {1, 13, &ConfigRecord::directoryMask},
    {14, 1, &ConfigRecord::menuBackground},
    {15, 1, &ConfigRecord::editorBackground},
    {16, 1, &ConfigRecord::normalTextColor},
    {17, 1, &ConfigRecord::blockTextColor},
    {18, 1, &ConfigRecord::menuBorder},
    {19, 1, &ConfigRecord::editorBorder},
    {20, 1, &ConfigRecord::menuColor},
    {21, 1, &ConfigRecord::timeBoxColor},
    {22, 1, &ConfigRecord::menuFiles},
    {23, 1, &ConfigRecord::menuDirectories},
    {24, 1, &ConfigRecord::mouseCheck},
    {25, 2, &ConfigRecord::mouseXSensitivity},
    {27, 2, &ConfigRecord::mouseYSensitivity},
    {29, 1, &ConfigRecord::snowCheck},
    {30, 1, &ConfigRecord::monoDisplay},
    {31, 1, &ConfigRecord::keyRepeatRate},
    {32, 1, &ConfigRecord::keyRepeatDelay},
    {33, 1, &ConfigRecord::autoDetectRows},
};

constexpr int WidthOf(const BlockSetting& setting)
{
    constexpr int widths[] = {1, 2, 1 + sizeof ConfigRecord{}.directoryMask.chars};
    return widths[setting.index()];
}

// Each field follows the one before it, as wide as its setting, and the
// last one ends the block.
constexpr bool TilesTheBlock()
{
    int next = 0;
    for (const BlockField& f : BlockFields) {
        if (f.offset != next || f.width != WidthOf(f.setting)) return false;
        next += f.width;
    }
    return next == ConfigBlockSize;
}
static_assert(TilesTheBlock());

template <class... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};
// Said outright: clang 14 deduces no aggregate's arguments by itself.
template <class... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;
}  // namespace

int FindMarker(const std::uint8_t* bytes, int count)
{
    const std::string_view marker = Text(ConfigMarker);
    const int length = static_cast<int>(marker.size());
    auto at = [&](int position) { return static_cast<char>(bytes[position - 1]); };
    int position = 0;
    for (;;) {
        ++position;
        if (position > count) return -1;
        if (at(position) != marker[0]) continue;
        ++position;
        int index = 2;
        while (index <= length && position <= count && at(position) == marker[index - 1]) {
            ++index;
            ++position;
        }
        if (index > length) return position - 1;
        // The scan goes on after the byte that broke the match, so that byte
        // never starts a match itself: an 'O' right before the marker hides it.
    }
}

int FindConfigBlock(const std::uint8_t* bytes, int count)
{
    const int start = FindMarker(bytes, std::min(count, PatchWindow));
    // A block the file's end cuts off is no block: writing part of it, or
    // making the file longer, would damage the program.
    return start >= 0 && start + ConfigBlockSize <= count ? start : -1;
}

void FillBlock(std::uint8_t* block, const ConfigRecord& c)
{
    for (const BlockField& f : BlockFields) {
        std::uint8_t* at = block + f.offset;
        std::visit(Overloaded{
                       [&](std::uint8_t ConfigRecord::*byte) { at[0] = c.*byte; },
                       // Only the word's low byte is written; its high byte stays as it was.
                       [&](std::int16_t ConfigRecord::*word) { at[0] = static_cast<std::uint8_t>(c.*word); },
                       [&](ShortString<12> ConfigRecord::*mask) {
                           const std::string_view text = Text(c.*mask);
                           at[0] = (c.*mask).length;
                           std::copy(text.begin(), text.end(), at + 1);
                           std::fill(at + 1 + text.size(), at + f.width, 0);
                       },
                   },
                   f.setting);
    }
}

ConfigRecord ReadBlock(const std::uint8_t* block)
{
    ConfigRecord c;
    for (const BlockField& f : BlockFields) {
        const std::uint8_t* at = block + f.offset;
        std::visit(Overloaded{
                       [&](std::uint8_t ConfigRecord::*byte) { c.*byte = at[0]; },
                       [&](std::int16_t ConfigRecord::*word) { c.*word = static_cast<std::int16_t>(at[0] | at[1] << 8); },
                       [&](ShortString<12> ConfigRecord::*mask) {
                           const std::size_t length = std::min<std::size_t>(at[0], f.width - 1);
                           Assign(c.*mask, std::string_view(reinterpret_cast<const char*>(at + 1), length));
                       },
                   },
                   f.setting);
    }
    return c;
}

PatchOutcome PatchConfigBlock(const ConfigRecord& c)
{
    // The window and, for a marker at its very end, the whole block after it.
    std::vector<std::uint8_t> buffer(PatchWindow + ConfigBlockSize);
    RecordFile f;
    OpenRecordFile(f, "ORV.EXE", 1);
    const int countRead = ReadBytes(f, buffer.data(), static_cast<int>(buffer.size()));
    if (LastResult() != 0) {
        // A file that failed to open has nothing to close.
        ReportFailure();
        if (f.fd >= 0) CloseFile(f);
        return PatchOutcome::NoExecutable;
    }
    const int start = FindConfigBlock(buffer.data(), countRead);
    PatchOutcome outcome = PatchOutcome::NoBlock;
    if (start >= 0) {
        std::uint8_t* block = buffer.data() + start;
        FillBlock(block, c);
        SeekRecord(f, start);
        // After a failed seek the write would land elsewhere: none is made.
        const bool whole = LastResult() == 0 && WriteBytes(f, block, ConfigBlockSize) == ConfigBlockSize;
        if (whole) FlushFile(f);
        if (LastResult() != 0 || !whole) {
            ReportFailure();
            outcome = PatchOutcome::WriteFailed;
        } else {
            outcome = PatchOutcome::Updated;
        }
    }
    CloseFile(f);
    return outcome;
}

bool PatchExecutable(const ConfigRecord& config)
{
    const PatchOutcome outcome = PatchConfigBlock(config);
    switch (outcome) {
    case PatchOutcome::NoExecutable:
        // The console says "not found" whatever the reason; standard error says which.
        ErrorBeep();
        WriteText("ORV.EXE not found in current directory");
        return false;
    case PatchOutcome::NoBlock:
        ErrorBeep();
        WriteColored("Target code not found- Orvilline NOT updated", 15);
        break;
    case PatchOutcome::WriteFailed:
        NewLine();
        SetBackground(1);
        ErrorBeep();
        WriteText("ERROR in writing ORV.EXE- reload from backup");
        break;
    case PatchOutcome::Updated:
        NewLine();
        SetBackground(1);
        WriteColored("ORV.EXE  updated", 142);
        break;
    }
    NewLine();
    return outcome == PatchOutcome::Updated;
}
