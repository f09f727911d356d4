/*
 * Answers --help and --version from fixed texts and ends the process there, so control returns to
 * the caller only when neither argument was given.
 */
#include "options.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef ORV_VERSION
#error "ORV_VERSION must be defined by the build"
#endif

namespace {
// Where the manual page is: "man name", or its text in the zip.
constexpr HostText manualPointer = {"\nSee the manual page: man ", "\nSee the manual: manual\\"};
// The program's name goes between manualPointer and this, so for prnview the Windows text reads
// manual\prnview.txt beside the program.
constexpr HostText manualPointerEnd = {"\n", ".txt beside the program\n"};

[[noreturn]] void PrintAndExit(std::string_view name, const std::string& text)
{
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // Output is buffered, so a full fwrite can still fail here; the flush comes first in the test
    // so that it runs even after a short write.
    if (std::fflush(stdout) != 0 || !written) {
        // A string_view need not end in a null, hence the explicit length.
        std::fprintf(stderr, "%.*s: write error\n", static_cast<int>(name.size()), name.data());
        std::exit(1);
    }
    std::exit(0);
}

}  // namespace

void HandleStandardOptions(int argc, char** argv, std::string_view name, std::string_view usageText,
                           std::string_view synopsis)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") {
            PrintAndExit(name, "Usage: " + std::string(name) + " " + std::string(synopsis) + "\n\n" + std::string(usageText) +
                                   std::string(ForThisHost(manualPointer)) + std::string(name) +
                                   std::string(ForThisHost(manualPointerEnd)));
        }
        if (argument == "--version") {
            PrintAndExit(name, std::string(name) + " " ORV_VERSION "\n");
        }
    }
}
