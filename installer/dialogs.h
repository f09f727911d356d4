#pragma once
// The option dialogs behind menu entries 1, 2, 3, 5, 6 and 7.
#include <string_view>

#include "mainflow.h"

void VideoModeDialog(InstallerState& s);
void DirectoryMaskDialog(InstallerState& s);
void MouseDialog(InstallerState& s);
void SnowDialog(InstallerState& s);
void KeyboardRateDialog(InstallerState& s);
void AutoDetectDialog(InstallerState& s);
// Sets config's videoMode and gives true when name is one of ModeNames.
bool LookupModeName(ConfigRecord& config, std::string_view name);
