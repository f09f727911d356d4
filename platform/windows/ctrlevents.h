#pragma once
// Ctrl-C, Ctrl-Break and the console's close, logoff and shutdown events
// are only noted by the handler; the front ends act on them (interrupts.h
// of the core). Waiting ends early when one comes.
#include <windows.h>

#include <cstdint>

void InstallCtrlHandler();

std::int64_t MonotonicMs();
// Waits until handle is signalled (nullptr: nothing to wait for),
// timeoutMs passes (< 0: no limit) or an event comes; true for the handle.
bool WaitForHandle(HANDLE handle, std::int64_t timeoutMs);
