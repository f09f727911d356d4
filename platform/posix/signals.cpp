#include "signals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include "system.h"

namespace {
volatile std::sig_atomic_t terminateSignal = 0;
volatile std::sig_atomic_t interruptCame = 0;
volatile std::sig_atomic_t resizeCame = 0;
volatile std::sig_atomic_t suspendCame = 0;
volatile std::sig_atomic_t continueCame = 0;
// A byte in this pipe wakes a poll that started just before the flag was set.
int wakeRead = -1, wakeWrite = -1;
bool mayStop = true;
bool held = false;
constexpr int terminatingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

struct Emergency {
    std::atomic<bool> armed{false};
    int outFd = -1, modesFd = -1;
    termios modes{};
    char bytes[512] = {};  // room for the terminal entry's own strings
    std::size_t length = 0;
};
Emergency emergency;

void Wake()
{
    int saved = errno;
    if (wakeWrite >= 0) {
        char b = 0;
        [[maybe_unused]] ssize_t n = write(wakeWrite, &b, 1);
    }
    errno = saved;
}

void OnSignal(int sig)
{
    switch (sig) {
    case SIGINT: interruptCame = 1; break;
    case SIGWINCH: resizeCame = 1; break;
    case SIGTSTP: suspendCame = 1; break;
    case SIGCONT: continueCame = 1; break;
    default: terminateSignal = sig; break;
    }
    Wake();
}

void RestoreInEmergency()
{
    if (!emergency.armed.exchange(false)) return;
    [[maybe_unused]] ssize_t n = write(emergency.outFd, emergency.bytes, emergency.length);
    tcsetattr(emergency.modesFd, TCSANOW, &emergency.modes);
}

void OnCrash(int sig)
{
    RestoreInEmergency();
    // The handler is gone (SA_RESETHAND) and not blocked (SA_NODEFER).
    raise(sig);
}

void Catch(int sig, void (*handler)(int), int flags, bool unlessIgnored)
{
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    if (unlessIgnored && old.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(sig, &action, nullptr);
}

bool Take(volatile std::sig_atomic_t& flag)
{
    if (!flag) return false;
    flag = 0;
    return true;
}

// The signal's own action, as if it had never been caught.
void RaiseUncaught(int sig)
{
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
}

void DrainWake()
{
    char buffer[64];
    while (wakeRead >= 0 && read(wakeRead, buffer, sizeof buffer) > 0) {
    }
}
}  // namespace

void InstallSignalHandlers(bool terminal)
{
    if (wakeRead < 0) {
        int fds[2];
        if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) wakeRead = fds[0], wakeWrite = fds[1];
    }
    for (int sig : terminatingSignals) Catch(sig, OnSignal, 0, true);
    // A file-size limit makes a write fail, as a full disk does, instead of
    // ending the program in the middle of it.
    signal(SIGXFSZ, SIG_IGN);
    if (!terminal) return;
    struct sigaction tstp {};
    sigaction(SIGTSTP, nullptr, &tstp);
    mayStop = tstp.sa_handler != SIG_IGN;
    Catch(SIGTSTP, OnSignal, 0, true);
    Catch(SIGCONT, OnSignal, 0, false);
    Catch(SIGWINCH, OnSignal, 0, false);
    // A signal's end gives the terminal back, SIGPIPE's too.
    Catch(SIGPIPE, OnSignal, 0, true);
    for (int sig : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) Catch(sig, OnCrash, SA_RESETHAND | SA_NODEFER, false);
    std::atexit(RestoreInEmergency);
}

namespace {
void MaskTerminating(int how)
{
    sigset_t set;
    sigemptyset(&set);
    for (int sig : terminatingSignals) sigaddset(&set, sig);
    sigprocmask(how, &set, nullptr);
}
}  // namespace

void HoldSignals()
{
    MaskTerminating(SIG_BLOCK);
    held = true;
}

void ReleaseSignals()
{
    held = false;
    MaskTerminating(SIG_UNBLOCK);  // what came is noted now
}

bool SignalsHeld() { return held; }

int TakeTerminateSignal()
{
    int sig = terminateSignal;
    terminateSignal = 0;
    return sig;
}
bool TakeInterrupt() { return Take(interruptCame); }
bool TakeResize() { return Take(resizeCame); }
bool TakeSuspend() { return Take(suspendCame); }
bool TakeContinue() { return Take(continueCame); }

void ArmEmergencyRestore(int outFd, int modesFd, const termios& modes, std::string_view bytes)
{
    emergency.armed = false;
    emergency.outFd = outFd;
    emergency.modesFd = modesFd;
    emergency.modes = modes;
    emergency.length = std::min(bytes.size(), sizeof emergency.bytes);
    if (emergency.length > 0) std::memcpy(emergency.bytes, bytes.data(), emergency.length);
    emergency.armed = true;
}

void DisarmEmergencyRestore() { emergency.armed = false; }

void NoteInterrupts()
{
    InstallSignalHandlers(false);
    // A reader of the program's output or messages gone is noted as the
    // requests to end are, and the write fails; ignored at start-up, such a
    // write only fails.
    Catch(SIGPIPE, OnSignal, 0, true);
}

void EndWithSignal(int sig)
{
    RaiseUncaught(sig);
    _exit(128 + sig);  // only when the signal could not end the process
}

bool MayStop() { return mayStop; }

void SuspendProcess()
{
    RaiseUncaught(SIGTSTP);
    // Continued (or never stopped: an orphaned process group does not stop).
    Catch(SIGTSTP, OnSignal, 0, false);
    suspendCame = 0;
}

std::int64_t MonotonicMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

WaitResult WaitForInput(int fd, std::int64_t timeoutMs, int outFd)
{
    pollfd fds[3] = {{wakeRead, POLLIN, 0}, {fd, POLLIN, 0}, {outFd, POLLOUT, 0}};
    int timeout = timeoutMs < 0 ? -1 : timeoutMs > 1000000 ? 1000000 : int(timeoutMs);
    int n = poll(fds, 3, timeout);
    if (n < 0) return WaitResult::Signal;  // EINTR: the flags tell what came
    if (fds[0].revents) {
        DrainWake();
        return WaitResult::Signal;
    }
    if (n == 0) return WaitResult::Timeout;
    return fds[1].revents ? WaitResult::Input : WaitResult::Output;
}
