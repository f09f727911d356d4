#include "stdoutput.h"

#include <string>

#include "output.h"

bool WriteText(StandardOutput& out, std::string_view s) { return WriteAll(out.fd, s); }

void WriteNumber(StandardOutput& out, long n) { WriteAll(out.fd, std::to_string(n)); }

void NewLine(StandardOutput& out) { WriteAll(out.fd, "\r\n"); }
