#pragma once
#include <cstdint>

// The ribbon colours of ESC r, in its order.
enum class InkColor : std::uint8_t { Black, Magenta, Cyan, Violet, Yellow, Red, Green };
