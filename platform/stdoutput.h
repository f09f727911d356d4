#pragma once
// Standard output for a program that never starts the console: each write
// goes out at once, and a failed write (a full disk, a closed pipe) is
// ignored.
#include <string_view>

struct StandardOutput {
    int fd = 1;
};

// Standard output, ready for writing; a reader that went away makes writes
// fail instead of ending the program.
StandardOutput& StartStandardOutput();
void WriteText(StandardOutput& out, std::string_view s);
void WriteNumber(StandardOutput& out, long n);
// CR LF.
void NewLine(StandardOutput& out);
