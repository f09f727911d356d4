/*
 * Chooses the front end: the live terminal when both standard streams and TERM allow it and it
 * starts, otherwise the plain one.
 */
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "frontend.h"
#include "output.h"
#include "plain.h"
#include "signals.h"
#include "platform/posix/terminal.h"

namespace {
bool UsableTerminal()
{
    const char* term = std::getenv("TERM");
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && term && *term && std::strcmp(term, "dumb") != 0;
}
}  // namespace

void StartConsole()
{
    KeepStandardDescriptors();
    if (UsableTerminal()) {
        // Static, because the front end is installed by its address and must outlive this call.
        static TerminalFrontEnd terminal(TerminalSetupFromEnvironment());
        if (terminal.Start()) {
            // Start has armed the emergency restore by now, so a crash handler has modes to put
            // back.
            InstallSignalHandlers(true);
            InstallFrontEnd(&terminal);
            return;
        }
    }
    static PlainFrontEnd plain;
    InstallSignalHandlers(plain.KeyboardIsTerminal());
    InstallFrontEnd(&plain);
}

void StartPlainConsole()
{
    KeepStandardDescriptors();
    static PlainFrontEnd plain;
    InstallSignalHandlers(false);
    InstallFrontEnd(&plain);
}
