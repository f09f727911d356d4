#pragma once
// The ESC/P 2 printers' ESC ( commands: units, absolute and relative
// positions, the page format, score lines, code pages and graphics mode;
// remote mode and the job lines, which print nothing.
#include <cstdint>

#include "printerstate.h"

// ESC ( c nL nH: its parameters follow, to be taken by TakeExtendedByte
// (or printed, ESC ( ^; or skipped).
void StartExtended(PrinterState& s, std::uint8_t code, std::int64_t length);
void TakeExtendedByte(PrinterState& s, std::uint8_t byte);
// ESC ( ^'s data: each byte a character of the table, control codes too.
void TakePrintDataByte(PrinterState& s, std::uint8_t byte);
// Remote mode: commands of two letters and a two-byte length, up to
// ESC NUL NUL NUL.
void TakeRemoteByte(PrinterState& s, std::uint8_t byte);
// ESC SOH: job lines (@EJL ...) up to the first line that is none; false
// for the byte that starts it, which is the stream's again.
bool TakeJobLineByte(PrinterState& s, std::uint8_t byte);
// Names, once, what a stream that is no ESC/P looks like, from its opening
// bytes or a command only other printer languages send.
void NoteForeignLanguage(PrinterState& s, std::uint8_t byte);
