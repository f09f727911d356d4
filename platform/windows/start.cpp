/*
 * Chooses the front end at start: the full console one if it can start, else the plain one.
 */
#include "consolefrontend.h"
#include "ctrlevents.h"
#include "frontend.h"
#include "output.h"
#include "plain.h"

void StartConsole()
{
    KeepStandardDescriptors();
    InstallCtrlHandler();
    static ConsoleFrontEnd console;
    if (console.Start()) {
        InstallFrontEnd(&console);
        return;
    }
    static PlainFrontEnd plain;
    // Called for the flag it sets, without which ReadKey would not take the console.
    plain.KeyboardIsTerminal();
    InstallFrontEnd(&plain);
}

void StartPlainConsole()
{
    KeepStandardDescriptors();
    InstallCtrlHandler();
    static PlainFrontEnd plain;
    InstallFrontEnd(&plain);
}
