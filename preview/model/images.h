#pragma once
// Bit images: columns of pins fired as the head moves across. An image's
// dots go into a raster of its own grid, added to the line's dots of its
// ink once its last column is in.
#include <cstddef>
#include <cstdint>

#include "printerstate.h"

// The columns of an image follow; draws false skips them unseen.
void StartImage(PrinterState& s, const ImageMode& mode, bool draws, std::int64_t columns);
// Takes one byte of the image; true once the last column is in.
bool TakeImageByte(PrinterState& s, std::uint8_t byte);
// Takes the bytes of the image that come, up to count but short of the one
// that ends it; how many it took.
std::size_t TakeImageBytes(PrinterState& s, const std::uint8_t* bytes, std::size_t count);
// Ends the image after the columns that came: the head stands after them.
void FinishImage(PrinterState& s);
// Takes back an image cut off by the end of the input: no dot of it stays
// and the head does not move.
void DropImage(PrinterState& s);
