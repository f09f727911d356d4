#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/posix/descriptors.h"
#include "frontend.h"
#include "names.h"
#include "output.h"
#include "result.h"
#include "signals.h"
#include "system.h"

extern char** environ;

namespace {
Printer& printer = Lpt1();
bool releaseAtExit = false;
// How often a FIFO is tried again for a reader, and how long a printer
// command is given to finish after the program was stopped.
constexpr int readerLookMs = 50;
constexpr int commandGraceMs = 1000;


// Opening: the file codes where they apply (2, 3, 5 …), else device codes.
void FailOpening(std::string_view path, int err)
{
    SetSystemFailure(OpeningResult(path, err, ResultOf(printerErrors, err, ResultWriteFault)), printer.name, err);
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Opens the destination without waiting for a FIFO's reader; ENXIO means
// there is none yet. Writes are waited for with poll instead (SendLine).
int OpenDestination(Printer& p)
{
    // Made anew only when missing, so that a refused run can take it back.
    int fd = OpenDescriptor(p.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_NONBLOCK);
    p.created = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = OpenDescriptor(p.name.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// A FIFO without a reader: tried again until one comes, the screen shown
// and the break key heard meanwhile.
void AwaitReader(Printer& p)
{
    p.awaitingReader = false;
    for (;;) {
        p.fd = OpenDestination(p);
        if (p.fd >= 0) return;
        if (errno != ENXIO) return FailOpening(p.name, errno);
        CurrentFrontEnd().AwaitDevice(-1, readerLookMs);
    }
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

// Waits for the command, with the screen shown and the break key heard;
// its exit status, or -1 when it did not exit. With a grace period, gives
// up after it: the program is ending anyway, and the command has its end
// of input.
int WaitForCommand(int graceMs)
{
    int status = 0;
    const std::int64_t until = MonotonicMs() + graceMs;
    for (;;) {
        pid_t done = waitpid(printer.command, &status, WNOHANG);
        if (done == printer.command) break;
        if (done < 0 && errno != EINTR) return -1;
        if (graceMs < 0) {
            CurrentFrontEnd().AwaitDevice(-1, readerLookMs);
        } else {
            if (MonotonicMs() >= until) return -1;
            WaitForInput(-1, readerLookMs);
        }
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

// Every way out closes the stream and lets the command finish its work,
// for a while: a command that reads nothing must not hold the end.
void Release()
{
    if (printer.fd >= 0) CloseDestination();
    if (printer.command > 0) WaitForCommand(commandGraceMs);
    printer.line.clear();
    printer.handedOn = false;
    printer.awaitingReader = false;
    ShowCommandOutput();
}

// Waits until the destination takes bytes (or reports its fault).
void AwaitRoom(const Printer& p)
{
    pollfd out{p.fd, POLLOUT, 0};
    while (poll(&out, 1, 0) == 0) CurrentFrontEnd().AwaitDevice(p.fd, -1);
}
}  // namespace

void AwaitPrinterReader(Printer& p)
{
    if (p.awaitingReader) AwaitReader(p);
}

long WritePrinter(Printer& p, const char* bytes, std::size_t n)
{
    for (;;) {
        if (p.mayStall) AwaitRoom(p);
        const ssize_t k = write(p.fd, bytes, n);
        if (k >= 0 || errno != EINTR) return long(k);
        AfterInterrupt();
    }
}

void OpenPrinter()
{
    Release();
    if (!releaseAtExit) std::atexit(Release);
    releaseAtExit = true;
    // A printer command that quits must be a fault, never the end of us.
    signal(SIGPIPE, SIG_IGN);
    printer.mayStall = printer.standardOutput = false;
    GiveStandardOutputToPrinter(false);
    std::string target = EnvValue("LPT1");
    printer.name = target;
    if (!target.empty() && target.front() == '|') {
        StartCommand(target.substr(1));
        printer.mayStall = true;
        return;
    }
    printer.name = DiskName(target.empty() ? "LPT1.PRN" : target);
    printer.fd = OpenDestination(printer);
    if (printer.fd < 0) {
        struct stat st;
        if (errno == ENXIO && stat(printer.name.c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
            printer.awaitingReader = printer.mayStall = true;
        else
            FailOpening(printer.name, errno);
        return;
    }
    struct stat st, out;
    if (fstat(printer.fd, &st) == 0) printer.mayStall = !S_ISREG(st.st_mode);
    // Our own standard output is written where it stands, as it was opened
    // (>> appends), and the screen's text keeps out of it.
    if (fstat(1, &out) == 0 && SameFile(st, out) && !isatty(1)) {
        close(printer.fd);
        printer.fd = fcntl(1, F_DUPFD_CLOEXEC, 3);
        printer.standardOutput = true;
        GiveStandardOutputToPrinter(true);
        return;
    }
    RawLine();
}

bool PrinterIsFile(std::string_view path)
{
    struct stat file, destination;
    if (stat(std::string(path).c_str(), &file) != 0) return false;
    if (printer.fd >= 0) return fstat(printer.fd, &destination) == 0 && SameFile(file, destination);
    return printer.awaitingReader && stat(printer.name.c_str(), &destination) == 0 && SameFile(file, destination);
}

void DiscardPrinter()
{
    if (printer.fd < 0 || !printer.created || printer.handedOn) return;
    CloseDestination();
    unlink(printer.name.c_str());
}

void EmptyPrinter()
{
    struct stat st;
    if (printer.fd < 0 || printer.standardOutput || fstat(printer.fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
    if (ftruncate(printer.fd, 0) != 0) FailPrinter(printer, errno);
}

void ClosePrinter()
{
    if (printer.awaitingReader) {  // never given a line: nothing to hand on
        printer.awaitingReader = false;
        return;
    }
    if (printer.fd < 0) return SetResult(ResultNotOpen);
    if (!printer.line.empty()) SendLine(printer);
    CloseDestination();
    // A command given nothing to print has had nothing to fail at.
    if (printer.command > 0 && WaitForCommand(-1) != 0 && printer.handedOn)
        SetFailure(ResultWriteFault, printer.name, "The printer command failed");
}
