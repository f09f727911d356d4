#include "plain.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "capabilities.h"
#include "keyboard.h"
#include "signals.h"

// POSIX text lines end with LF.
const std::string_view PlainLineEnd = "\n";

namespace {
termios keyboardModes{};  // the terminal's modes before the keyboard was taken
}  // namespace

bool PlainFrontEnd::KeyboardIsTerminal()
{
    keyboardIsTerminal = isatty(inFd);
    if (!keyboardIsTerminal) return false;
    decoder.source = KeySource::Terminal;
    decoder.escDelayMs = EscDelayFromEnvironment();
    LocaleCharset charset = ReadLocaleCharset();
    if (!charset.utf8) UseEightBitCharset(decoder, charset.byteOf);
    return true;
}

// Ctrl-C and Ctrl-Z stay signals: nothing reads the keyboard while the
// program writes.
void PlainFrontEnd::TakeKeyboard()
{
    if (!keyboardIsTerminal || keyboardTaken || tcgetattr(inFd, &keyboardModes) < 0) return;
    keyboardTaken = true;
    SetTerminalModes(inFd, RawKeyboardModes(keyboardModes, true));
    ArmEmergencyRestore(-1, inFd, keyboardModes, {});
}

void PlainFrontEnd::GiveKeyboardBack()
{
    if (!keyboardTaken) return;
    keyboardTaken = false;
    SetTerminalModes(inFd, keyboardModes);
    DisarmEmergencyRestore();
}

void PlainFrontEnd::ActOnSignals()
{
    if (SignalsHeld()) return;
    if (int sig = TakeTerminateSignal()) {
        ShowScreen({});
        EndWithSignal(sig);
    }
    if (TakeInterrupt()) BreakProgram();
    if (!keyboardIsTerminal) return;
    // Stopped by Ctrl-Z or SIGSTOP: the shell has the terminal in its own
    // modes meanwhile, and the keyboard is taken again on the way back.
    const bool stopped = TakeSuspend() && MayStop();
    if (stopped && keyboardTaken) SetTerminalModes(inFd, keyboardModes);
    if (stopped) SuspendProcess();
    if ((TakeContinue() || stopped) && keyboardTaken) SetTerminalModes(inFd, RawKeyboardModes(keyboardModes, true));
}

KeyInput PlainFrontEnd::ReadKey()
{
    TakeKeyboard();
    for (;;) {
        if (!SignalsHeld() && TakeInterrupt()) return {KeyInput::Break, 0};
        ActOnSignals();
        const std::int64_t now = MonotonicMs();
        TakenKey taken = TakeKey(decoder, now);
        if (taken.result == TakenKey::Key) return taken.key;
        // A Ctrl-Z the terminal did not make a signal of is the DOS key.
        if (taken.result == TakenKey::Suspend) return {KeyInput::Key, 26};
        const std::int64_t wait = taken.decideAtMs < 0 ? -1 : std::max<std::int64_t>(0, taken.decideAtMs - now);
        if (WaitForInput(inFd, wait) != WaitResult::Input) continue;
        char buffer[4096];
        ssize_t n = read(inFd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) EndKeyInput(decoder);
        else FeedKeyBytes(decoder, std::string_view(buffer, std::size_t(n)), MonotonicMs());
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
