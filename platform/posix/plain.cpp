#include "plain.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "output.h"
#include "plaintext.h"
#include "signals.h"

PlainFrontEnd::PlainFrontEnd(int inFd, int outFd, int errFd) : inFd(inFd), outFd(outFd), errFd(errFd)
{
    decoder.source = KeySource::Plain;
}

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

void PlainFrontEnd::ShowScreen(std::string_view errorText)
{
    std::fflush(stdout);
    // Standard output may be the printer, which must get the listing whole.
    WriteAll(outFd == 1 ? ConsoleTextDescriptor() : outFd, PlainScreenText(TheScreen(), "\n"));
    WriteAll(errFd, errorText);
}

void PlainFrontEnd::End(int code, std::string_view errorText)
{
    ShowScreen(errorText);
    std::exit(code);
}
