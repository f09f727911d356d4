#include "stdoutput.h"

#include <signal.h>

#include <string>

#include "output.h"

StandardOutput& StartStandardOutput()
{
    KeepStandardDescriptors();
    static StandardOutput out;
    signal(SIGPIPE, SIG_IGN);
    return out;
}

void WriteText(StandardOutput& out, std::string_view s) { WriteAll(out.fd, s); }

void WriteNumber(StandardOutput& out, long n) { WriteAll(out.fd, std::to_string(n)); }

void NewLine(StandardOutput& out) { WriteAll(out.fd, "\r\n"); }
