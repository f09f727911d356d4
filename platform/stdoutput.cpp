/*
 * Writes to a descriptor at once and keeps the first error in StandardOutput, which silences later
 * writes and decides the exit code.
 */
#include "stdoutput.h"

#include <cerrno>
#include <cstring>

#include "output.h"
#include "system.h"

int WriteOrFailure(int fd, std::string_view bytes)
{
    // Cleared so that an error left by an earlier call is not reported for this write.
    errno = 0;
    if (WriteAll(fd, bytes)) return 0;
    return errno != 0 ? errno : EIO;  // a write that took nothing names no error
}

std::string OutputFailureLine(int failure)
{
    return ProgramName() + ": standard output: " + std::strerror(failure) + "\n";
}

void WriteText(StandardOutput& out, std::string_view s)
{
    if (out.failure == 0) out.failure = WriteOrFailure(out.fd, s);
}

void WriteNumber(StandardOutput& out, long n) { WriteText(out, std::to_string(n)); }

void NewLine(StandardOutput& out) { WriteText(out, "\r\n"); }

int StandardOutputExitCode(const StandardOutput& out)
{
    if (out.failure == 0) return 0;
    WriteAll(2, OutputFailureLine(out.failure));
    return 1;
}
