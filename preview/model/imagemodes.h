#pragma once
// The bit image densities: how wide a column is and how its pins lie.
#include <cstdint>
#include <optional>

#include "preview/model/printer.h"

struct ImageMode {
    std::int32_t columnWidth = 0;      // units across
    std::uint8_t bytesPerColumn = 1;
    std::uint8_t pins = 8;             // pins per column, the first on top
    std::int32_t pinSpacing = UnitsPerInchY / 72;  // units down
};

// ESC * m (and ESC K L Y Z through their modes 0-3) on a family; none for a
// mode the printers do not have.
std::optional<ImageMode> StarImageMode(std::uint8_t m, PrinterFamily family);
// ESC ^ m: nine pins, two bytes per column.
std::optional<ImageMode> NinePinImageMode(std::uint8_t m);
// The bytes a column of an unknown mode m most likely carries, so that its
// data is skipped rather than printed as text.
std::uint8_t GuessedBytesPerColumn(std::uint8_t m);
