#include "platform/posix/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "capabilities.h"
#include "keyboard.h"
#include "output.h"
#include "screen.h"
#include "signals.h"
#include "termanswers.h"

namespace {
constexpr std::int64_t InputLookMs = 10;
// Long enough for a terminal at the end of a slow link; one that never
// answers only delays the start by this much.
constexpr std::int64_t AnswerWaitMs = 500;
}  // namespace

TerminalSetup TerminalSetupFromEnvironment()
{
    TerminalSetup setup;
    setup.escDelayMs = EscDelayFromEnvironment();
    setup.charset = ReadLocaleCharset();
    setup.caps = CapsFor(ReadTerminfo(std::getenv("TERM")), setup.charset);
    return setup;
}

TerminalFrontEnd::TerminalFrontEnd(const TerminalSetup& setup) : setup(setup)
{
    decoder.source = KeySource::Terminal;
    decoder.escDelayMs = setup.escDelayMs;
    view.caps = setup.caps;
    if (!setup.charset.utf8) UseEightBitCharset(decoder, setup.charset.byteOf);
}

bool TerminalFrontEnd::Start()
{
    if (tcgetattr(setup.inFd, &saved) < 0) return false;
    EnterRaw();
    if (view.caps.colour) AskTheTerminal();
    Redraw();
    ArmRestore();
    return true;
}

// Before the keys are read: the answers are taken out of what comes, the
// keys typed meanwhile go to the decoder, and an answer later than the
// wait is dropped there.
void TerminalFrontEnd::AskTheTerminal()
{
    WriteAll(setup.outFd, CursorColourQuestion);
    std::string bytes;
    const std::int64_t until = MonotonicMs() + AnswerWaitMs;
    bool ended = false;
    TerminalAnswers answers;
    for (;;) {
        const std::int64_t left = until - MonotonicMs();
        answers = SortAnswers(bytes, left <= 0 || ended);
        if (answers.complete || left <= 0 || ended) break;
        if (WaitForInput(setup.inFd, left) != WaitResult::Input) continue;
        char buffer[256];
        ssize_t n = read(setup.inFd, buffer, sizeof buffer);
        if (n > 0) bytes.append(buffer, std::size_t(n));
        else if (n == 0 || (errno != EINTR && errno != EAGAIN)) ended = true;
    }
    UseAnswers(view.caps, answers);
    FeedKeyBytes(decoder, answers.keys, MonotonicMs());
    if (ended) EndKeyInput(decoder);
}

void TerminalFrontEnd::EnterRaw()
{
    SetTerminalModes(setup.inFd, RawKeyboardModes(saved, false));
}

void TerminalFrontEnd::LeaveRaw(std::string bytes)
{
    WriteAll(setup.outFd, bytes);
    SetTerminalModes(setup.inFd, saved);
    DisarmEmergencyRestore();
}

// Forgets what the terminal shows, at its present size.
void TerminalFrontEnd::Redraw()
{
    winsize size{};
    if (ioctl(setup.outFd, TIOCGWINSZ, &size) < 0 || size.ws_col == 0 || size.ws_row == 0)
        size.ws_col = ScreenColumns, size.ws_row = ScreenRows;
    InvalidateView(view, size.ws_col, size.ws_row);
}

void TerminalFrontEnd::ArmRestore()
{
    armedRestore = LeaveSequence(TheScreen(), view);
    ArmEmergencyRestore(setup.outFd, setup.inFd, saved, armedRestore);
}

void TerminalFrontEnd::Present()
{
    std::string out;
    out.swap(bell);
    EncodeFrame(TheScreen(), view, out);
    if (!out.empty()) WriteAll(setup.outFd, out);
    if (LeaveSequence(TheScreen(), view) != armedRestore) ArmRestore();
}

// Acts on the signals that came; true when the terminal must be drawn
// again before the program waits.
bool TerminalFrontEnd::ActOnSignals()
{
    if (SignalsHeld()) return false;
    if (int sig = TakeTerminateSignal()) Finish(128 + sig, {}, sig);
    if (TakeSuspend()) Suspend();
    if (TakeContinue()) {  // also after a SIGSTOP, which nobody sees coming
        EnterRaw();
        Redraw();
        ArmRestore();
    }
    if (TakeResize()) Redraw();
    return !view.valid;
}

void TerminalFrontEnd::Suspend()
{
    if (!MayStop()) return;
    std::string out = RestoreSequence(view);
    out += "\x1b[";
    out += std::to_string(std::min(view.rows, ScreenRows));
    out += "H\r\n";
    LeaveRaw(out);
    SuspendProcess();
    TakeContinue();
    EnterRaw();
    Redraw();
    ArmRestore();
}

void TerminalFrontEnd::ReadAvailable()
{
    pollfd in{setup.inFd, POLLIN, 0};
    if (decoder.inputEnded || poll(&in, 1, 0) <= 0) return;
    char buffer[4096];
    ssize_t n = read(setup.inFd, buffer, sizeof buffer);
    if (n > 0) FeedKeyBytes(decoder, std::string_view(buffer, std::size_t(n)), MonotonicMs());
    else if (n == 0 || (errno != EINTR && errno != EAGAIN)) EndKeyInput(decoder);
}

KeyInput TerminalFrontEnd::ReadKey()
{
    Present();
    for (;;) {
        if (ActOnSignals()) Present();
        if (TakeInterrupt()) return {KeyInput::Break, 0};
        ReadAvailable();
        std::int64_t now = MonotonicMs();
        TakenKey taken = TakeKey(decoder, now);
        if (taken.result == TakenKey::Key) return taken.key;
        if (taken.result == TakenKey::Suspend) {
            Suspend();
            continue;
        }
        WaitForInput(setup.inFd, taken.decideAtMs < 0 ? -1 : std::max<std::int64_t>(0, taken.decideAtMs - now));
    }
}

void TerminalFrontEnd::ToneOn(int)
{
    if (!sounding) bell += '\a';
    sounding = true;
}

void TerminalFrontEnd::ToneOff() { sounding = false; }

void TerminalFrontEnd::Pause(int ms)
{
    Present();
    std::int64_t until = MonotonicMs() + ms;
    for (;;) {
        if (ActOnSignals()) Present();
        if (!SignalsHeld() && TakeInterrupt()) BreakProgram();
        std::int64_t left = until - MonotonicMs();
        if (left <= 0) return;
        WaitForInput(-1, left);
    }
}

// Ctrl-C typed ahead breaks at once, as Ctrl-Break does; the keys before
// it go with it.
void TerminalFrontEnd::BreakOnTypedCtrlC()
{
    ReadAvailable();
    if (decoder.pending.find('\x03') != std::string::npos) {
        decoder.pending.clear();
        BreakProgram();
    }
}

void TerminalFrontEnd::CheckInterrupts()
{
    if (SignalsHeld()) return;
    ActOnSignals();  // a redraw waits for the program to wait
    if (TakeInterrupt()) BreakProgram();
    // A look every few milliseconds is soon enough and keeps a stream of
    // writes cheap.
    std::int64_t now = MonotonicMs();
    if (now - lastInputLook < InputLookMs) return;
    lastInputLook = now;
    BreakOnTypedCtrlC();
}

void TerminalFrontEnd::AwaitDevice(int fd, int timeoutMs)
{
    Present();
    if (ActOnSignals()) Present();
    if (SignalsHeld()) {
        WaitForInput(-1, timeoutMs, fd);
        return;
    }
    if (TakeInterrupt()) BreakProgram();
    BreakOnTypedCtrlC();
    // The keyboard is watched too: Ctrl-C arrives as a byte in raw mode.
    WaitForInput(decoder.inputEnded ? -1 : setup.inFd, timeoutMs, fd);
    if (ActOnSignals()) Present();
    if (TakeInterrupt()) BreakProgram();
    BreakOnTypedCtrlC();
}

void TerminalFrontEnd::End(int code, std::string_view errorText) { Finish(code, errorText, 0); }

void TerminalFrontEnd::Finish(int code, std::string_view errorText, int signal)
{
    std::fflush(stdout);
    std::string out;
    out.swap(bell);
    EncodeFrame(TheScreen(), view, out, true);
    out += LeaveSequence(TheScreen(), view);
    LeaveRaw(out);
    WriteAll(setup.errFd, errorText);
    if (signal) EndWithSignal(signal);
    std::exit(code);
}
