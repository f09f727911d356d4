#pragma once
// Division that rounds towards minus or plus infinity, for positions that
// may lie above or left of a grid's origin.
#include <cstdint>

constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
constexpr std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }
