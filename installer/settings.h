#pragma once
// The installer's own settings file ORVINST.DAT: one 32-byte record.
#include <cstdint>

#include "config.h"

// ConfigRecord's fields in its order, every number in one byte.
struct SettingsRecord {
    std::uint8_t videoMode;
    ShortString<12> directoryMask;
    std::uint8_t menuBackground;
    std::uint8_t editorBackground;
    std::uint8_t normalTextColor;
    std::uint8_t blockTextColor;
    std::uint8_t menuBorder;
    std::uint8_t editorBorder;
    std::uint8_t menuColor;
    std::uint8_t timeBoxColor;
    std::uint8_t menuFiles;
    std::uint8_t menuDirectories;
    std::uint8_t mouseCheck;
    std::uint8_t mouseXSensitivity;  // low byte
    std::uint8_t mouseYSensitivity;  // low byte
    std::uint8_t snowCheck;
    std::uint8_t monoDisplay;
    std::uint8_t keyRepeatRate;
    std::uint8_t keyRepeatDelay;
    std::uint8_t autoDetectRows;
};
static_assert(sizeof(SettingsRecord) == 32);

// The settings a record holds, taken as stored: each sensitivity is its
// byte widened with a zero high byte.
ConfigRecord ConfigFromSettings(const SettingsRecord& r);

// Fills config from ORVINST.DAT. A file that cannot be opened, or holds no
// whole record, leaves config as it is and leaves no result code pending.
void LoadSettings(ConfigRecord& config);
// Writes config to ORVINST.DAT, or says why on standard error and returns
// false: the old file is then as it was, or, where it is rewritten in place
// (its directory takes no new file, or it has hard links), as the failed
// write left it.
bool SaveSettings(const ConfigRecord& config);
