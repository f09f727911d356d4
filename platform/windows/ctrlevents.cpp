#include "ctrlevents.h"

#include <atomic>
#include <csignal>
#include <cstdlib>

#include "interrupts.h"

namespace {
std::atomic<int> terminateSignal{0};
std::atomic<bool> interruptCame{false};
std::atomic<bool> held{false};
HANDLE wake = nullptr;  // set by the handler, so a wait ends at once
// The thread the system ran the handler of the last Ctrl-C or Ctrl-Break
// in: the process ends only after it, as an end racing it can be killed
// outright (under Wine) and lose its exit code.
std::atomic<HANDLE> handlerThread{nullptr};

BOOL WINAPI OnCtrl(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: {
        HANDLE self = nullptr;
        if (DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self, SYNCHRONIZE, FALSE, 0))
            if (HANDLE old = handlerThread.exchange(self)) CloseHandle(old);
        interruptCame = true;
        SetEvent(wake);
        return TRUE;
    }
    default:
        // The system ends the process when the handler returns: the main
        // thread is given the time to finish the step it is in and end.
        terminateSignal = SIGTERM;
        SetEvent(wake);
        Sleep(INFINITE);
        return TRUE;
    }
}
}  // namespace

void InstallCtrlHandler()
{
    if (wake == nullptr) wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    SetConsoleCtrlHandler(OnCtrl, TRUE);
}

void NoteInterrupts() { InstallCtrlHandler(); }

[[noreturn]] void EndWithSignal(int sig)
{
    // The handler has returned by now; its thread ends a moment later.
    constexpr DWORD handlerEndMs = 5000;
    if (HANDLE thread = handlerThread.exchange(nullptr)) WaitForSingleObject(thread, handlerEndMs);
    std::_Exit(128 + sig);
}

void HoldSignals() { held = true; }

void ReleaseSignals()
{
    held = false;
    if (wake) SetEvent(wake);
}

bool SignalsHeld() { return held; }

int TakeTerminateSignal() { return terminateSignal.exchange(0); }

bool TakeInterrupt() { return interruptCame.exchange(false); }

std::int64_t MonotonicMs() { return std::int64_t(GetTickCount64()); }

bool WaitForHandle(HANDLE handle, std::int64_t timeoutMs)
{
    HANDLE handles[2] = {wake, handle};
    DWORD count = handle ? 2 : 1;
    if (wake == nullptr) handles[0] = handle, count = handle ? 1 : 0;
    DWORD ms = timeoutMs < 0 ? INFINITE : DWORD(timeoutMs);
    if (count == 0) {
        Sleep(ms);
        return false;
    }
    DWORD r = WaitForMultipleObjects(count, handles, FALSE, ms);
    return handle && r == WAIT_OBJECT_0 + count - 1;
}
