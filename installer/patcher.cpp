#include "patcher.h"

#include <algorithm>
#include <vector>

#include "console.h"
#include "files.h"
#include "screen.h"

namespace {
// The position in the block, counted from 1.
struct BlockCursor {
    std::uint8_t* bytes;
    int position;
};

void SkipByte(BlockCursor& b) { ++b.position; }

void PutByte(BlockCursor& b, std::uint8_t value)
{
    b.bytes[b.position - 1] = value;
    ++b.position;
}

// The block's bytes after the mask and after the sensitivities, in its order.
using ByteField = std::uint8_t ConfigRecord::*;
constexpr ByteField BytesAfterMask[] = {
    &ConfigRecord::menuBackground, &ConfigRecord::editorBackground, &ConfigRecord::normalTextColor,
    &ConfigRecord::blockTextColor, &ConfigRecord::menuBorder,       &ConfigRecord::editorBorder,
    &ConfigRecord::menuColor,      &ConfigRecord::timeBoxColor,     &ConfigRecord::menuFiles,
    &ConfigRecord::menuDirectories, &ConfigRecord::mouseCheck,
};
constexpr ByteField BytesAfterSensitivities[] = {&ConfigRecord::snowCheck, &ConfigRecord::monoDisplay, &ConfigRecord::keyRepeatRate,
                                    &ConfigRecord::keyRepeatDelay, &ConfigRecord::autoDetectRows};
constexpr int MaskOffset = 1, AfterMaskOffset = 14, SensitivitiesOffset = 25, AfterSensitivitiesOffset = 29;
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
    BlockCursor b{block, 1};
    PutByte(b, c.videoMode);
    PutByte(b, c.directoryMask.length);
    const std::string_view mask = Text(c.directoryMask);
    for (char ch : mask) PutByte(b, static_cast<std::uint8_t>(ch));
    for (std::size_t i = mask.size(); i < sizeof c.directoryMask.chars; ++i) PutByte(b, 0);
    for (ByteField field : BytesAfterMask) PutByte(b, c.*field);
    // Each sensitivity is a word in the block; only its low byte is written.
    PutByte(b, static_cast<std::uint8_t>(c.mouseXSensitivity));
    SkipByte(b);
    PutByte(b, static_cast<std::uint8_t>(c.mouseYSensitivity));
    SkipByte(b);
    for (ByteField field : BytesAfterSensitivities) PutByte(b, c.*field);
}

ConfigRecord ReadBlock(const std::uint8_t* block)
{
    ConfigRecord c;
    c.videoMode = block[0];
    const std::size_t length = std::min<std::size_t>(block[MaskOffset], sizeof c.directoryMask.chars);
    Assign(c.directoryMask, std::string_view(reinterpret_cast<const char*>(block + MaskOffset + 1), length));
    const std::uint8_t* next = block + AfterMaskOffset;
    for (ByteField field : BytesAfterMask) c.*field = *next++;
    auto word = [&](int at) { return static_cast<std::int16_t>(block[at] | block[at + 1] << 8); };
    c.mouseXSensitivity = word(SensitivitiesOffset);
    c.mouseYSensitivity = word(SensitivitiesOffset + 2);
    next = block + AfterSensitivitiesOffset;
    for (ByteField field : BytesAfterSensitivities) c.*field = *next++;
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

bool PatchExecutable()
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
