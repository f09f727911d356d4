#pragma once
// Writing the configuration into the block inside ORV.EXE.
#include <cstdint>

#include "config.h"

// How much of ORV.EXE is read, searched and written back.
constexpr int PatchWindow = 60000;
constexpr int ConfigBlockSize = 34;

// Copies config into the block after the marker in ORV.EXE and reports the
// outcome on the console, and a file's failure on standard error; false
// when ORV.EXE was not written.
bool PatchExecutable();

// The index of the first byte after the first ConfigMarker found in
// bytes[0..count), or -1 when there is none.
int FindMarker(const std::uint8_t* bytes, int count);
// Writes the block for c from index start on; bytes from count on are left alone.
void FillBlock(std::uint8_t* bytes, int count, int start, const ConfigRecord& c);
// The settings a whole block holds, each sensitivity as the word it is there.
ConfigRecord ReadBlock(const std::uint8_t* block);
