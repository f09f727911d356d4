#pragma once
// The installer's settings and its constant tables.
#include <cstdint>

#include "shortstring.h"

struct ConfigRecord {
    std::uint8_t videoMode = 3;
    ShortString<12> directoryMask = MakeShortString<12>("*.*");
    std::uint8_t menuBackground = 0;
    std::uint8_t editorBackground = 7;
    std::uint8_t normalTextColor = 0;
    std::uint8_t blockTextColor = 6;
    std::uint8_t menuBorder = 0;
    std::uint8_t editorBorder = 8;
    std::uint8_t menuColor = 2;
    std::uint8_t timeBoxColor = 6;
    std::uint8_t menuFiles = 11;
    std::uint8_t menuDirectories = 12;
    std::uint8_t mouseCheck = 1;
    std::int16_t mouseXSensitivity = 15;
    std::int16_t mouseYSensitivity = 20;
    std::uint8_t snowCheck = 0;
    std::uint8_t monoDisplay = 0;
    std::uint8_t keyRepeatRate = 2;
    std::uint8_t keyRepeatDelay = 1;
    std::uint8_t autoDetectRows = 1;
};

constexpr int ModeCount = 5;
extern const ShortString<4> ModeNames[ModeCount];
constexpr int ColorCount = 16;
extern const ShortString<12> ColorNames[ColorCount];
extern const ShortString<12> ConfigMarker;
