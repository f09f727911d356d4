#include "stdoutput.h"

#include <string>

#include "output.h"

void WriteText(StandardOutput& out, std::string_view s) { WriteAll(out.fd, s); }

void WriteNumber(StandardOutput& out, long n) { WriteAll(out.fd, std::to_string(n)); }

void NewLine(StandardOutput& out) { WriteAll(out.fd, "\r\n"); }
