#pragma once
// ESC/P 2 raster graphics: ESC . (raw, run-length packed or TIFF) and
// ESC i rows of dots at the head, in the current colour (ESC i: its own),
// placed on the strip a few rows at a time.
#include <cstdint>

#include "printerstate.h"

// ESC . c v h m nL nH.
void StartDotRows(PrinterState& s, const std::uint8_t* p);
// ESC i r c b nL nH mL mH, spaced by ESC ( D.
void StartRasterRows(PrinterState& s, const std::uint8_t* p);
// One byte of the rows' data.
void TakeRasterByte(PrinterState& s, std::uint8_t byte);
// One byte of ESC . 2's commands.
void TakeTiffByte(PrinterState& s, std::uint8_t byte);
// The rows not yet placed of a command cut off by the end of the input are
// dropped.
void DropRaster(PrinterState& s);
