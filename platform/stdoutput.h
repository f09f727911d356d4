#pragma once
// Standard output for a program that never starts the console: each write
// goes out at once. A failed write (a full disk, a closed pipe, a closed
// descriptor) is remembered, and nothing more is tried.
#include <string>
#include <string_view>

struct StandardOutput {
    int fd = 1;
    int failure = 0;  // the system's error of the write that failed
};

// Standard output, ready for writing; a reader that went away makes writes
// fail instead of ending the program.
StandardOutput& StartStandardOutput();
void WriteText(StandardOutput& out, std::string_view s);
void WriteNumber(StandardOutput& out, long n);
// CR LF.
void NewLine(StandardOutput& out);
// The exit code: 0 when everything went out, else 1 with the failure's
// line on standard error.
int StandardOutputExitCode(const StandardOutput& out);

// Writes bytes to fd: 0 when they all went out, else the system's error.
int WriteOrFailure(int fd, std::string_view bytes);
// "program: standard output: reason" and a line end, for standard error.
std::string OutputFailureLine(int failure);
