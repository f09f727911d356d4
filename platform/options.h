#pragma once
// --help and --version, the only arguments the programs answer to.
#include <string_view>

// When an argument is "--help" or "--version", prints the usage
// ("Usage: name synopsis", usageText and where the manual page is) or
// "name version" on
// standard output and ends the program with exit code 0 (1 when standard
// output cannot take the text). The first of the two in argv wins; every
// other argument is ignored. Runs before the console starts, so it touches
// neither a file nor the terminal's modes.
void HandleStandardOptions(int argc, char** argv, std::string_view name, std::string_view usageText,
                           std::string_view synopsis = "[--help | --version]");
