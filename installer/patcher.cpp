#include "patcher.h"

#include <algorithm>
#include <vector>

#include "console.h"
#include "files.h"
#include "screen.h"

namespace {
// The position in the buffer, counted from 1, and what was read.
struct BlockCursor {
    std::uint8_t* bytes;
    int count;
    int position;
};

void SkipByte(BlockCursor& b) { ++b.position; }

// A block running past what was read is cut there: bytes beyond the count
// are not stored.
void PutByte(BlockCursor& b, std::uint8_t value)
{
    if (b.position <= b.count) b.bytes[b.position - 1] = value;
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

void FillBlock(std::uint8_t* bytes, int count, int start, const ConfigRecord& c)
{
    BlockCursor b{bytes, count, start + 1};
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

bool PatchExecutable()
{
    std::vector<std::uint8_t> buffer(PatchWindow);
    RecordFile f;
    OpenRecordFile(f, "ORV.EXE", 1);
    const int countRead = ReadBytes(f, buffer.data(), PatchWindow);
    if (LastResult() != 0) {
        // A file that failed to open has nothing to close. The console
        // says "not found" whatever the reason; standard error says which.
        ReportFailure();
        if (f.fd >= 0) CloseFile(f);
        ErrorBeep();
        WriteText("ORV.EXE not found in current directory");
        return false;
    }
    const int start = FindMarker(buffer.data(), countRead);
    bool written = false;
    if (start < 0) {
        ErrorBeep();
        WriteColored("Target code not found- Orvilline NOT updated", 15);
    } else {
        FillBlock(buffer.data(), countRead, start, config);
        SeekRecord(f, 0);
        const int countWritten = WriteBytes(f, buffer.data(), countRead);
        NewLine();
        SetBackground(1);
        if (LastResult() != 0 || countWritten != countRead) {
            ReportFailure();
            ErrorBeep();
            WriteText("ERROR in writing ORV.EXE- reload from backup");
        } else {
            WriteColored("ORV.EXE  updated", 142);
            written = true;
        }
    }
    CloseFile(f);
    NewLine();
    return written;
}
