#include "frontend.h"
#include "mainflow.h"
#include "options.h"

int main(int argc, char** argv)
{
    HandleStandardOptions(argc, argv, "orvinst",
                          "Sets the video mode, directory mask, colours, mouse, snow checking,\n"
                          "keyboard rate and row detection of ORV.EXE in the current directory,\n"
                          "and keeps them in ORVINST.DAT for the next run.\n");
    StartConsole();
    RunInstaller();
}
