#pragma once
// Writing the configuration into the block inside ORV.EXE.
#include <cstdint>

#include "config.h"

// How much of ORV.EXE is searched for the marker; the block after it is
// written wherever it lies.
constexpr int PatchWindow = 60000;
constexpr int ConfigBlockSize = 34;

enum class PatchOutcome {
    Updated,       // the whole block holds c, on the disk
    NoExecutable,  // ORV.EXE could not be opened for writing or read
    NoBlock,       // no marker in the window, or the file ends inside its block
    WriteFailed,   // the block's write or its sync failed: it may be partly written
};

// Writes c into the block after the first marker of ORV.EXE: its 34 bytes
// alone, in one write at their place, then synced; every other byte stays.
// Nothing is written unless the whole block is in the file. A file's
// failure goes to standard error; the console is left alone.
PatchOutcome PatchConfigBlock(const ConfigRecord& c);

// PatchConfigBlock with config, its outcome reported on the console; false
// when ORV.EXE was not updated.
bool PatchExecutable(const ConfigRecord& config);

// The index of the first byte after the first ConfigMarker found in
// bytes[0..count), or -1 when there is none.
int FindMarker(const std::uint8_t* bytes, int count);
// The index of the block after the first marker within the window of
// bytes[0..count), the whole block within the count; -1 when there is none.
int FindConfigBlock(const std::uint8_t* bytes, int count);
// Writes the ConfigBlockSize bytes of the block for c; the high byte of
// each sensitivity's word keeps what it held.
void FillBlock(std::uint8_t* block, const ConfigRecord& c);
// The settings a whole block holds, each sensitivity as the word it is there.
ConfigRecord ReadBlock(const std::uint8_t* block);
