#include "printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

#include "descriptors.h"
#include "names.h"
#include "output.h"
#include "result.h"
#include "system.h"

extern char** environ;

namespace {
constexpr ErrorCode printerErrors[] = {
    {EPIPE, ResultWriteFault},      {EIO, ResultWriteFault},      {EAGAIN, ResultDeviceNotReady},
    {EBUSY, ResultDeviceNotReady}, {ENOSPC, ResultShortWrite},
};

Printer printer;
bool releaseAtExit = false;

void FailDevice(int err) { SetResult(ResultOf(printerErrors, err, ResultWriteFault)); }

// Opening: the file codes where they apply (2, 3, 5 …), else device codes.
void FailOpening(std::string_view path, int err)
{
    SetResult(OpeningResult(path, err, ResultOf(printerErrors, err, ResultWriteFault)));
}

// An unnamed file for what the command writes; -1 when none can be made,
// and the command then writes where we do.
int CommandOutputFile()
{
    const char* dir = std::getenv("TMPDIR");
    if (dir == nullptr || *dir == '\0') dir = "/tmp";
    int fd = open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    std::string name = std::string(dir) + "/glimprint-XXXXXX";
    fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) unlink(name.c_str());
    return fd;
}

// Shows what the command wrote, once the screen is final.
void ShowCommandOutput()
{
    if (printer.commandOutput < 0) return;
    char chunk[65536];
    ssize_t n;
    lseek(printer.commandOutput, 0, SEEK_SET);
    while ((n = read(printer.commandOutput, chunk, sizeof chunk)) > 0)
        if (!WriteAll(1, std::string_view(chunk, static_cast<std::size_t>(n)))) break;
    close(printer.commandOutput);
    printer.commandOutput = -1;
}

// The command reads the stream on its standard input; it gets the default
// signal handling back, SIGPIPE included. Its output is kept until we end:
// written at once, our next frame would paint over it.
void StartCommand(const std::string& command)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return FailOpening({}, errno);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
    printer.commandOutput = CommandOutputFile();
    if (printer.commandOutput >= 0) {
        posix_spawn_file_actions_adddup2(&actions, printer.commandOutput, 1);
        posix_spawn_file_actions_adddup2(&actions, printer.commandOutput, 2);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigaddset(&signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(command.c_str()), nullptr};
    pid_t pid;
    int error = posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[0]);
    if (error != 0) {
        close(ends[1]);
        return FailOpening({}, error);
    }
    printer.fd = ends[1];
    printer.command = pid;
}

// Waits for the command; its exit status, or -1 when it did not exit.
int WaitForCommand(bool checkInterrupts)
{
    int status = 0;
    while (waitpid(printer.command, &status, 0) < 0) {
        if (errno != EINTR) return -1;
        if (checkInterrupts) AfterInterrupt();
    }
    printer.command = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A terminal line adds a CR before each LF unless told not to: raw mode.
// Only that one setting is changed and put back, so that a line shared
// with the console keeps whatever the console set meanwhile.
void SetLineProcessing(bool on)
{
    termios modes{};
    if (tcgetattr(printer.fd, &modes) != 0) return;
    if (on) modes.c_oflag |= OPOST;
    else modes.c_oflag &= ~tcflag_t(OPOST);
    while (tcsetattr(printer.fd, TCSADRAIN, &modes) < 0 && errno == EINTR) {
    }
}

void RawLine()
{
    termios modes{};
    // No terminal line, or one that is raw already (the console's own).
    if (tcgetattr(printer.fd, &modes) != 0 || !(modes.c_oflag & OPOST)) return;
    SetLineProcessing(false);
    printer.lineProcessing = true;
}

void CloseDestination()
{
    if (printer.lineProcessing) SetLineProcessing(true);
    printer.lineProcessing = false;
    close(printer.fd);
    printer.fd = -1;
}

// Every way out closes the stream and lets the command finish its work.
void Release()
{
    if (printer.fd >= 0) CloseDestination();
    if (printer.command > 0) WaitForCommand(false);
    printer.line.clear();
    printer.handedOn = false;
    ShowCommandOutput();
}

void Send(Printer& p)
{
    // A long listing into a file never waits, so a terminating signal or a
    // Ctrl-Break takes effect here, between records.
    AfterInterrupt();
    std::size_t done = 0;
    while (done < p.line.size()) {
        ssize_t k = write(p.fd, p.line.data() + done, p.line.size() - done);
        if (k > 0) {
            done += static_cast<std::size_t>(k);
            p.handedOn = true;
        } else if (k < 0 && errno == EINTR) {
            AfterInterrupt();
        } else {
            if (k == 0) SetResult(ResultShortWrite);
            else FailDevice(errno);
            break;
        }
    }
    p.line.clear();
}

void Append(Printer& p, std::string_view s, int w)
{
    if (static_cast<int>(s.size()) < w) p.line.append(w - s.size(), ' ');
    p.line += s;
}
}  // namespace

Printer& Lpt1() { return printer; }

void OpenPrinter()
{
    Release();
    if (!releaseAtExit) std::atexit(Release);
    releaseAtExit = true;
    // A printer command that quits must be a fault, never the end of us.
    signal(SIGPIPE, SIG_IGN);
    std::string target = EnvValue("LPT1");
    if (!target.empty() && target.front() == '|') return StartCommand(target.substr(1));
    std::string path = target.empty() ? DiskName("LPT1.PRN") : target;
    printer.fd = OpenDescriptor(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY);
    if (printer.fd < 0) return FailOpening(path, errno);
    RawLine();
}

void WriteText(Printer& p, std::string_view s, int w) { Append(p, s, w); }

void WriteNumber(Printer& p, long n, int w) { Append(p, std::to_string(n), w); }

void NewLine(Printer& p)
{
    p.line += "\r\n";
    if (p.fd < 0) {
        p.line.clear();
        return SetResult(ResultNotOpen);
    }
    Send(p);
}

void ClosePrinter()
{
    if (printer.fd < 0) return SetResult(ResultNotOpen);
    if (!printer.line.empty()) Send(printer);
    CloseDestination();
    // A command given nothing to print has had nothing to fail at.
    if (printer.command > 0 && WaitForCommand(true) != 0 && printer.handedOn) SetResult(ResultWriteFault);
}
