#include "plain.h"

#include <io.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "ctrlevents.h"
#include "interrupts.h"
#include "output.h"
#include "plaintext.h"

PlainFrontEnd::PlainFrontEnd(int inFd, int outFd, int errFd) : inFd(inFd), outFd(outFd), errFd(errFd)
{
    decoder.source = KeySource::Plain;
}

void PlainFrontEnd::ActOnSignals()
{
    if (SignalsHeld()) return;
    if (int sig = TakeTerminateSignal()) End(128 + sig, {});
    if (TakeInterrupt()) BreakProgram();
}

KeyInput PlainFrontEnd::ReadKey()
{
    for (;;) {
        if (!SignalsHeld()) {
            if (int sig = TakeTerminateSignal()) End(128 + sig, {});
            if (TakeInterrupt()) return {KeyInput::Break, 0};
        }
        TakenKey taken = TakeKey(decoder, 0);
        if (taken.result == TakenKey::Key) return taken.key;
        char buffer[4096];
        int n = _read(inFd, buffer, sizeof buffer);
        if (n <= 0) EndKeyInput(decoder);
        else FeedKeyBytes(decoder, std::string_view(buffer, std::size_t(n)), 0);
    }
}

void PlainFrontEnd::Pause(int ms)
{
    std::int64_t until = MonotonicMs() + ms;
    for (std::int64_t left = ms; left > 0; left = until - MonotonicMs()) {
        ActOnSignals();
        WaitForHandle(nullptr, left);
    }
    ActOnSignals();
}

void PlainFrontEnd::CheckInterrupts() { ActOnSignals(); }

// Windows writes to a device or pipe block until taken: only the time.
void PlainFrontEnd::AwaitDevice(int, int timeoutMs)
{
    ActOnSignals();
    WaitForHandle(nullptr, timeoutMs);
    ActOnSignals();
}

// Windows programs end their text lines with CR LF.
void PlainFrontEnd::ShowScreen(std::string_view errorText)
{
    std::fflush(stdout);
    // Standard output may be the printer, which must get the listing whole.
    WriteAll(outFd == 1 ? ConsoleTextDescriptor() : outFd, PlainScreenText(TheScreen(), "\r\n"));
    WriteAll(errFd, errorText);
}

void PlainFrontEnd::End(int code, std::string_view errorText)
{
    ShowScreen(errorText);
    std::exit(code);
}
