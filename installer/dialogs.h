#pragma once
// The option dialogs behind menu entries 1, 2, 3, 5, 6 and 7.
#include <string_view>

#include "mainflow.h"

// Each edits the settings of the run's state in its field or fields; the
// answer and the key that ended the last field stay in the state.
void VideoModeDialog(InstallerState& s);      // 1: the mode by its name
void DirectoryMaskDialog(InstallerState& s);  // 2: the mask itself
void MouseDialog(InstallerState& s);          // 3: Y/N, then both sensitivities
void SnowDialog(InstallerState& s);           // 5: Y/N
void KeyboardRateDialog(InstallerState& s);   // 6: rate and delay, each in range
void AutoDetectDialog(InstallerState& s);     // 7: Y/N
// Sets config's videoMode and gives true when name is one of ModeNames.
bool LookupModeName(ConfigRecord& config, std::string_view name);
