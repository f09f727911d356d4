#pragma once
// The installer's main flow and the dialog state it shares.
#include <cstdint>

#include "config.h"
#include "shortstring.h"

// What the screens of one run share: the settings being edited, the field
// of the menu key, the dialogs' answers and the confirmation, and the key
// that ended the last field.
struct InstallerState {
    ConfigRecord config;
    ShortString<4> answer;
    std::uint8_t lastKey = 0;
};

// The whole life of orvinst: start-up, banner, menu, confirmation, end.
void RunInstaller();

// What a confirmed configuration writes: monoDisplay from videoMode, the
// patch of ORV.EXE, then the save of ORVINST.DAT whatever the patch gave.
// True when both files were written.
bool WriteConfiguration(ConfigRecord& config);
