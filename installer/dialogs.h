#pragma once
// The option dialogs behind menu entries 1, 2, 3, 5, 6 and 7.
#include <string_view>

void VideoModeDialog();
void DirectoryMaskDialog();
void MouseDialog();
void SnowDialog();
void KeyboardRateDialog();
void AutoDetectDialog();
// Sets videoMode and gives true when name is one of ModeNames.
bool LookupModeName(std::string_view name);
