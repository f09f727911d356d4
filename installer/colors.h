#pragma once
// The colour settings screen behind menu entry 4.
#include <cstdint>
#include <string_view>

#include "config.h"

void EditColors(ConfigRecord& config);
void DrawColorScreen(const ConfigRecord& config);
void WritePreviewLine(std::string_view label, std::uint8_t foreground, std::uint8_t background);
void WriteInColor(std::string_view text, std::uint8_t colour);
std::uint8_t NextInRange(std::uint8_t value, std::uint8_t bottom, std::uint8_t top);
