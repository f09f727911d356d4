/*
 * Reads keys from the console's own events or, failing that, as bytes from inFd, and turns pending
 * Ctrl events into a break or the program's end. KeyboardIsTerminal decides whether the console
 * can be taken, and ReadKey takes it on demand. The waits here have a check for signals before and
 * after them.
 */
#include "plain.h"

#include <io.h>

#include <algorithm>

#include "consolekeyboard.h"
#include "ctrlevents.h"
#include "interrupts.h"

// Windows programs end their text lines with CR LF.
const std::string_view PlainLineEnd = "\r\n";

namespace {
ConsoleKeyboard keyboard;
}  // namespace

bool PlainFrontEnd::KeyboardIsTerminal()
{
    DWORD mode;
    keyboardIsTerminal = GetConsoleMode(HANDLE(_get_osfhandle(inFd)), &mode) != 0;
    return keyboardIsTerminal;
}

// Ctrl-C stays the console's Ctrl event: nothing reads the keyboard while
// the program writes.
void PlainFrontEnd::TakeKeyboard()
{
    // When Take fails the flag stays false: ReadKey reads bytes this time and the next call tries
    // again.
    if (keyboardIsTerminal && !keyboardTaken)
        keyboardTaken = keyboard.Take(HANDLE(_get_osfhandle(inFd)), ENABLE_PROCESSED_INPUT);
}

void PlainFrontEnd::GiveKeyboardBack()
{
    keyboard.GiveBack();
    keyboardTaken = false;
}

void PlainFrontEnd::ActOnSignals()
{
    if (SignalsHeld()) return;
    if (int sig = TakeTerminateSignal()) End(128 + sig, {});
    if (TakeInterrupt()) BreakProgram();
}

KeyInput PlainFrontEnd::ReadKey()
{
    TakeKeyboard();
    for (;;) {
        if (!SignalsHeld()) {
            if (int sig = TakeTerminateSignal()) End(128 + sig, {});
            // Handed back as a key, where ActOnSignals would call BreakProgram.
            if (TakeInterrupt()) return {KeyInput::Break, 0};
        }
        if (keyboardTaken) {
            keyboard.ReadAvailable();
            const std::int64_t now = MonotonicMs();
            const TakenKey taken = keyboard.Next(now);
            if (taken.result == TakenKey::Key) return taken.key;
            // A key still undecided limits the wait: due at 1050 with now at 1000, it is 50 ms; a
            // time already past gives 0.
            WaitForHandle(keyboard.Handle(), taken.decideAtMs < 0 ? -1 : std::max<std::int64_t>(0, taken.decideAtMs - now));
            continue;
        }
        // One read may bring several keys, so those left in the decoder go out before _read can
        // block again.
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
    // The time left is taken from a fixed end, so a wait of 100 ms woken after 30 goes on for 70.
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
