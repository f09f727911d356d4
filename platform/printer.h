#pragma once
// The printer "LPT1". The environment variable LPT1 names where its stream
// goes: unset or empty, a file in the current directory ("LPT1.PRN"; on
// Windows, where that name is the port itself, "PRINTER.PRN"); "|command",
// the standard input of the command run by /bin/sh -c (Windows: cmd /c);
// anything else, a device or file path opened for writing. Every byte passes unchanged, also
// on a terminal line (a serial printer), whose output processing is off
// while the printer is open.
//
// A line is handed on with one write when its line end is written, so
// after a fault everything before the failing line has been passed on.
// Faults set the pending result code: 160 write fault (the command quit or
// failed, an I/O error), 152 not ready, 101 a full destination.
//
// A destination that does not take bytes yet (a FIFO without a reader, a
// full pipe, a stalled device) is waited for through the front end: the
// screen is shown first, and Ctrl-Break or a terminating signal ends the
// wait as it ends the program.
#include <cstddef>
#include <string>
#include <string_view>

struct Printer {
    int fd = -1;
    std::string name;     // the destination as LPT1 gives it, for a failure's reason
    bool awaitingReader = false;  // a FIFO without a reader yet: opened at the first line
    bool mayStall = false;        // no regular file: wait until it takes bytes
    bool standardOutput = false;  // the program's own standard output
    bool created = false;         // a file this run made: a refused run removes it
    int command = -1;     // process id of the printer command
    int commandOutput = -1;  // what the command writes, shown when we end
    std::string line;     // the line being written
    bool handedOn = false;   // some bytes went to the destination
    bool lineProcessing = false;  // a terminal line's output processing, off while printing
};

Printer& Lpt1();

// Opens the destination; a file is created but not yet emptied, so that
// it can be compared with the files the program reads (PrinterIsFile).
void OpenPrinter();
// The destination is the file at path, by whatever name, link or case.
bool PrinterIsFile(std::string_view path);
// Closes a file destination that this run made and never wrote, and
// removes it: a refused run leaves no printer file behind.
void DiscardPrinter();
// Empties a file destination before the first line; the program's own
// standard output keeps what it holds (>>).
void EmptyPrinter();
// Right-justified in a field of width w; longer output and w = 0 as it is.
void WriteText(Printer& p, std::string_view s, int w = 0);
void WriteNumber(Printer& p, long n, int w = 0);
// CR LF, then the line goes to the destination.
void NewLine(Printer& p);
// Hands the line on and empties it; a fault sets the result code.
void SendLine(Printer& p);
// The host's part of SendLine: opens a destination still waiting for its
// reader (a FIFO) once there is one, the break key heard meanwhile ...
void AwaitPrinterReader(Printer& p);
// ... and writes some of the bytes, once the destination takes them: the
// count written, 0 when it takes no more, -1 with errno after a fault.
long WritePrinter(Printer& p, const char* bytes, std::size_t n);
// A device fault err of the destination as its result code and reason.
void FailPrinter(const Printer& p, int err);
// Hands on what is left, closes the destination and waits for a printer
// command; a command that was handed bytes and did not end successfully is
// fault 160. What the
// command wrote to its standard output and error is shown when the program
// has ended, below its last screen, where the screen cannot cover it.
void ClosePrinter();
