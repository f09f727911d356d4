#pragma once
// Signals are only noted here; the front ends act on them where the program
// may stop without leaving a file half written: a key read, a pause, a
// console write. Waiting for input or for time ends early when one comes.
#include <termios.h>

#include <cstdint>
#include <string_view>

#include "interrupts.h"

// terminal: the program has a terminal's modes to give back: also suspend,
// resume, window size and SIGPIPE. A crash gives back what ArmEmergencyRestore
// holds. Signals found ignored at start-up stay ignored.
void InstallSignalHandlers(bool terminal);

bool TakeResize();          // SIGWINCH
bool TakeSuspend();         // SIGTSTP
bool TakeContinue();        // SIGCONT

// What a crash handler sends to outFd, and the modes it puts back on modesFd.
void ArmEmergencyRestore(int outFd, int modesFd, const termios& modes, std::string_view bytes);
void DisarmEmergencyRestore();

// False when the process may not stop: its shell ignores SIGTSTP (no job
// control), so nobody could continue it.
bool MayStop();
// Stops as Ctrl-Z does; returns once continued.
void SuspendProcess();

std::int64_t MonotonicMs();
enum class WaitResult { Input, Output, Timeout, Signal };
// Waits until fd is readable (fd < 0: no input), outFd takes bytes or is
// broken (outFd < 0: none), timeoutMs passes (< 0: no limit) or a signal
// comes.
WaitResult WaitForInput(int fd, std::int64_t timeoutMs, int outFd = -1);
