#pragma once
// Environment, full paths and the program's own name.
#include <string>
#include <string_view>

// The variable's value (name upper-cased), empty when absent.
std::string EnvValue(std::string_view name);
// Absolute path, '.' and '..' resolved, case kept.
std::string FullPath(std::string_view name);
// The program's name as started, without its folder, for its messages.
std::string ProgramName();
