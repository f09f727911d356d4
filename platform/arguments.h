#pragma once
// The program's arguments as UTF-8, after its own name: a file name with
// letters beyond ASCII reaches the file calls as it was typed.
#include <string>
#include <vector>

// POSIX: argv itself. Windows: from the wide command line, as argv comes
// in the ANSI code page.
std::vector<std::string> ProgramArguments(int argc, char** argv);
