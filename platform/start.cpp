/*
 * Installs signal handling, then a plain front end that outlives the call.
 */
#include <unistd.h>

#include "frontend.h"
#include "plain.h"
#include "signals.h"

void StartConsole()
{
    static PlainFrontEnd plain;
    InstallSignalHandlers(false);
    InstallFrontEnd(&plain);
}
