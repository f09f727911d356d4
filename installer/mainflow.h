#pragma once
// The installer's main flow and the dialog state it shares.
#include <cstdint>

#include "shortstring.h"

extern ShortString<4> answer;
extern std::uint8_t lastKey;

// The whole life of orvinst: start-up, banner, menu, confirmation, end.
void RunInstaller();

// What a confirmed configuration writes: monoDisplay from videoMode, the
// patch of ORV.EXE, then the save of ORVINST.DAT whatever the patch gave.
// True when both files were written.
bool WriteConfiguration();
