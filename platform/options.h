#pragma once
// --help and --version, the only arguments the programs answer to.
#include <string_view>

// A text in the words of each host; a program says those of the host it is
// built for (a Windows user has no man, no TERM and no /dev).
struct HostText {
    std::string_view posix, windows;
};
std::string_view ForThisHost(const HostText& text);

// When an argument is "--help" or "--version", prints the usage
// ("Usage: name synopsis", usageText and where the manual page is) or
// "name version" on
// standard output and ends the program with exit code 0 (1 when standard
// output cannot take the text). The first of the two in argv wins; every
// other argument is ignored. Runs before the console starts, so it touches
// neither a file nor the terminal's modes.
void HandleStandardOptions(int argc, char** argv, std::string_view name, std::string_view usageText,
                           std::string_view synopsis = "[--help | --version]");
