#pragma once
// Ctrl-Break and the requests to end (a terminating signal, the console
// closed) are only noted by the host; the front ends act on them where the
// program may stop without leaving a file half written: a key read, a
// pause, a console write.

// Writing files that must agree (ORV.EXE and ORVINST.DAT) is one step:
// Ctrl-Break and the requests to end are held from Hold until Release, and
// the front ends act on nothing meanwhile. Release lets what came take
// effect at once.
void HoldSignals();
void ReleaseSignals();
bool SignalsHeld();

// A request to end: its signal number (the exit code is 128 + it); 0 when
// none came.
int TakeTerminateSignal();
// Ctrl-Break (Ctrl-C, SIGINT).
bool TakeInterrupt();

// For a program without a front end (prnview): the signals, Ctrl-C,
// Ctrl-Break and the requests to end are noted from now on, for the program
// to act on between its reads (on POSIX a read that waits for its input
// then fails with EINTR); on POSIX SIGPIPE too, a reader gone, whose write
// then fails with EPIPE.
void NoteInterrupts();
// Ends the process as signal sig does when not caught: 128 + sig for the
// shell.
[[noreturn]] void EndWithSignal(int sig);
