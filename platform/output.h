#pragma once
// Writing that a signal or a short write does not cut off, and the
// standard descriptors it writes to.
#include <string_view>

// Returns false when the descriptor refuses the bytes (closed, hung up).
bool WriteAll(int fd, std::string_view bytes);

// Descriptors 0 to 2 closed at start-up get /dev/null, read only: a file
// the program opens must never take their numbers, or it would be read as
// the keyboard or written as the screen. A closed input reads as its end;
// a write to a closed output fails (EBADF).
void KeepStandardDescriptors();

// The printer is the program's own standard output (LPT1=/dev/stdout, or
// the same file or pipe): the screen's text then goes to standard error,
// so that the listing arrives whole.
void GiveStandardOutputToPrinter(bool given);
// Where the plain screen text goes: 1, or 2 once the printer has it.
int ConsoleTextDescriptor();
