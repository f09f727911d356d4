#include "plain.h"

#include <unistd.h>

#include <cerrno>

#include "signals.h"

// POSIX text lines end with LF.
const std::string_view PlainLineEnd = "\n";

void PlainFrontEnd::ActOnSignals()
{
    if (SignalsHeld()) return;
    if (int sig = TakeTerminateSignal()) {
        ShowScreen({});
        EndWithSignal(sig);
    }
    if (TakeInterrupt()) BreakProgram();
}

KeyInput PlainFrontEnd::ReadKey()
{
    for (;;) {
        if (int sig = TakeTerminateSignal()) {
            ShowScreen({});
            EndWithSignal(sig);
        }
        if (TakeInterrupt()) return {KeyInput::Break, 0};
        TakenKey taken = TakeKey(decoder, 0);
        if (taken.result == TakenKey::Key) return taken.key;
        if (WaitForInput(inFd, -1) != WaitResult::Input) continue;
        char buffer[4096];
        ssize_t n = read(inFd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) EndKeyInput(decoder);
        else FeedKeyBytes(decoder, std::string_view(buffer, std::size_t(n)), 0);
    }
}

void PlainFrontEnd::Pause(int ms)
{
    std::int64_t until = MonotonicMs() + ms;
    for (std::int64_t left = ms; left > 0; left = until - MonotonicMs()) {
        ActOnSignals();
        WaitForInput(-1, left);
    }
    ActOnSignals();
}

void PlainFrontEnd::CheckInterrupts() { ActOnSignals(); }

void PlainFrontEnd::AwaitDevice(int fd, int timeoutMs)
{
    ActOnSignals();
    WaitForInput(-1, timeoutMs, fd);
    ActOnSignals();
}
