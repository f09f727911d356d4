#pragma once
// The documents the renderer makes.
#include <cstdint>

enum class OutputFormat : std::uint8_t { Pdf, Png, Svg };
