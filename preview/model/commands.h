#pragma once
// What each byte and each whole ESC command does to the printer.
#include <cstdint>

#include "printerstate.h"

// The power-on modes, and ESC @: everything but the paper position.
void ResetModes(PrinterState& s);
// A byte that is no part of an ESC command: a control code or a character.
void RunByte(PrinterState& s, std::uint8_t byte);
// The ESC command in s.reader (its code and parameters), once it is whole;
// one followed by data (images, skipped blocks) sets the reader to take it.
void RunEscape(PrinterState& s);
