#include "platform/printer.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>

#include "platform/windows/descriptors.h"
#include "frontend.h"
#include "names.h"
#include "output.h"
#include "result.h"
#include "system.h"
#include "wide.h"

namespace {
Printer& printer = Lpt1();
bool releaseAtExit = false;
HANDLE commandProcess = nullptr;
HANDLE commandOutput = INVALID_HANDLE_VALUE;  // what the command writes, shown at the end
// How often a running command is looked at, and how long it is given to
// finish after the program was stopped.
constexpr int commandLookMs = 50;
constexpr int commandGraceMs = 1000;

void FailOpening(int err) { SetSystemFailure(OpeningResult(ResultOf(printerErrors, err, ResultWriteFault)), printer.name, err); }

bool SameFile(HANDLE a, HANDLE b)
{
    BY_HANDLE_FILE_INFORMATION x, y;
    return GetFileInformationByHandle(a, &x) && GetFileInformationByHandle(b, &y) &&
           x.dwVolumeSerialNumber == y.dwVolumeSerialNumber && x.nFileIndexHigh == y.nFileIndexHigh &&
           x.nFileIndexLow == y.nFileIndexLow;
}

HANDLE HandleOf(int fd) { return HANDLE(_get_osfhandle(fd)); }

// An unnamed file for what the command writes, inherited by it; none when
// it cannot be made, and the command then writes where we do.
HANDLE CommandOutputFile()
{
    wchar_t folder[MAX_PATH], name[MAX_PATH];
    if (GetTempPathW(MAX_PATH, folder) == 0 || GetTempFileNameW(folder, L"orv", 0, name) == 0)
        return INVALID_HANDLE_VALUE;
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

// Shows what the command wrote, once the screen is final.
void ShowCommandOutput()
{
    if (commandOutput == INVALID_HANDLE_VALUE) return;
    SetFilePointer(commandOutput, 0, nullptr, FILE_BEGIN);
    char chunk[65536];
    DWORD n;
    while (ReadFile(commandOutput, chunk, sizeof chunk, &n, nullptr) && n > 0)
        if (!WriteAll(1, std::string_view(chunk, n))) break;
    CloseHandle(commandOutput);
    commandOutput = INVALID_HANDLE_VALUE;
}

// The command reads the stream on its standard input. Its output is kept
// until we end: written at once, our next frame would paint over it.
void StartCommand(const std::string& command)
{
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE readEnd, writeEnd;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) return FailOpening(EMFILE);
    SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
    commandOutput = CommandOutputFile();
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = readEnd;
    const bool kept = commandOutput != INVALID_HANDLE_VALUE;
    start.hStdOutput = kept ? commandOutput : GetStdHandle(STD_OUTPUT_HANDLE);
    start.hStdError = kept ? commandOutput : GetStdHandle(STD_ERROR_HANDLE);
    std::string shell = EnvValue("COMSPEC");
    // /s with the command in quotes: cmd takes off just those two, so the
    // command's own quotes (a program or file name with blanks) stay.
    std::wstring line = L"\"" + Wide(shell.empty() ? "cmd.exe" : shell) + L"\" /s /c \"" + Wide(command) + L"\"";
    PROCESS_INFORMATION started{};
    const bool ran = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &started);
    CloseHandle(readEnd);
    if (!ran) {
        CloseHandle(writeEnd);
        return FailOpening(ENOENT);
    }
    CloseHandle(started.hThread);
    commandProcess = started.hProcess;
    printer.fd = _open_osfhandle(intptr_t(writeEnd), _O_WRONLY | _O_BINARY);
    printer.command = int(started.dwProcessId);
}

// Waits for the command, with the screen shown and the break key heard;
// its exit status, or -1 when it did not exit. With a grace period, gives
// up after it: the program is ending anyway, and the command has its end
// of input.
int WaitForCommand(int graceMs)
{
    const ULONGLONG until = GetTickCount64() + ULONGLONG(graceMs < 0 ? 0 : graceMs);
    while (WaitForSingleObject(commandProcess, commandLookMs) == WAIT_TIMEOUT) {
        if (graceMs < 0) CurrentFrontEnd().AwaitDevice(-1, 0);
        else if (GetTickCount64() >= until) return -1;
    }
    DWORD status = 0;
    GetExitCodeProcess(commandProcess, &status);
    CloseHandle(commandProcess);
    commandProcess = nullptr;
    printer.command = -1;
    return int(status);
}

void CloseDestination()
{
    _close(printer.fd);
    printer.fd = -1;
}

// Every way out closes the stream and lets the command finish its work,
// for a while: a command that reads nothing must not hold the end.
void Release()
{
    if (printer.fd >= 0) CloseDestination();
    if (commandProcess) WaitForCommand(commandGraceMs);
    printer.line.clear();
    printer.handedOn = false;
    ShowCommandOutput();
}
}  // namespace

// A Windows destination is opened at once: no reader to wait for.
void AwaitPrinterReader(Printer&) {}

long WritePrinter(Printer& p, const char* bytes, std::size_t n) { return _write(p.fd, bytes, unsigned(n)); }

void OpenPrinter()
{
    Release();
    if (!releaseAtExit) std::atexit(Release);
    releaseAtExit = true;
    printer.mayStall = printer.standardOutput = false;
    GiveStandardOutputToPrinter(false);
    std::string target = EnvValue("LPT1");
    printer.name = target;
    if (!target.empty() && target.front() == '|') return StartCommand(target.substr(1));
    // A device name (LPT1:, \\.\LPT1, \\host\printer) is opened as it is.
    printer.name = DiskName(target.empty() ? "PRINTER.PRN" : target);
    // Made anew only when missing, so that a refused run can take it back.
    printer.fd = OpenDescriptor(printer.name, _O_WRONLY | _O_CREAT | _O_EXCL);
    printer.created = printer.fd >= 0;
    if (printer.fd < 0 && errno == EEXIST) printer.fd = OpenDescriptor(printer.name, _O_WRONLY | _O_CREAT);
    if (printer.fd < 0) return FailOpening(errno);
    // Our own standard output is written where it stands, as it was opened
    // (>> appends), and the screen's text keeps out of it.
    DWORD mode;
    if (!GetConsoleMode(HandleOf(1), &mode) && SameFile(HandleOf(printer.fd), HandleOf(1))) {
        _close(printer.fd);
        printer.fd = _dup(1);
        printer.standardOutput = true;
        GiveStandardOutputToPrinter(true);
    }
}

bool PrinterIsFile(std::string_view path)
{
    if (printer.fd < 0) return false;
    HANDLE file = CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool same = SameFile(file, HandleOf(printer.fd));
    CloseHandle(file);
    return same;
}

void DiscardPrinter()
{
    if (printer.fd < 0 || !printer.created || printer.handedOn) return;
    CloseDestination();
    DeleteFileW(Wide(printer.name).c_str());
}

void EmptyPrinter()
{
    if (printer.fd < 0 || printer.standardOutput || GetFileType(HandleOf(printer.fd)) != FILE_TYPE_DISK) return;
    if (_chsize_s(printer.fd, 0) != 0) FailPrinter(printer, errno);
}

void ClosePrinter()
{
    if (printer.fd < 0) return SetResult(ResultNotOpen);
    if (!printer.line.empty()) SendLine(printer);
    CloseDestination();
    // A command given nothing to print has had nothing to fail at.
    if (commandProcess && WaitForCommand(-1) != 0 && printer.handedOn)
        SetFailure(ResultWriteFault, printer.name, "The printer command failed");
}
