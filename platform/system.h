#pragma once
// Environment, file search, full paths, program end.
#include <string>
#include <string_view>

// The variable's value (name upper-cased), empty when absent.
std::string EnvValue(std::string_view name);
// The name itself when that file exists, else the first directory of the
// PATH-style list that holds it, joined with '/'; empty when none.
std::string SearchFile(std::string_view name, std::string_view list);
// Absolute path, '.' and '..' resolved, case kept.
std::string FullPath(std::string_view name);

// Writing files that must agree (ORV.EXE and ORVINST.DAT) is one step:
// Ctrl-Break and terminating signals are held from Hold until Release,
// which lets what came take effect at the next console write or check.
void HoldSignals();
void ReleaseSignals();

// Shows the final console, restores the terminal, ends with code.
[[noreturn]] void EndProgram(int code);
// "Runtime error NNN at location." on standard error, exit code = code.
[[noreturn]] void RuntimeError(int code, std::string_view location);

// Video BIOS 0Fh: the mode and the screen columns of the terminal in use.
void GetVideoMode(int& mode, int& columns);
