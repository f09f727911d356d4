#include "frontend.h"
#include "mainflow.h"
#include "options.h"

namespace {
constexpr HostText usage = {
    "Sets the video mode, directory mask, colours, mouse, snow checking,\n"
    "keyboard rate and row detection kept in ORV.EXE in the current directory,\n"
    "and remembers them in ORVINST.DAT there for the next run.\n"
    "\n"
    "Files (in the current directory):\n"
    "  ORV.EXE      the word processor; only its configuration block changes\n"
    "  ORVINST.DAT  the installer's settings, read at start-up\n"
    "\n"
    "Environment:\n"
    "  TERM      the terminal; without a usable one the keys come from standard\n"
    "            input and the screen goes to standard output at the end\n"
    "  ESCDELAY  milliseconds after Esc before it counts as Esc alone (30)\n",

    "Sets the video mode, directory mask, colours, mouse, snow checking,\n"
    "keyboard rate and row detection kept in ORV.EXE in the current folder,\n"
    "and remembers them in ORVINST.DAT there for the next run.\n"
    "\n"
    "Files (in the current folder):\n"
    "  ORV.EXE      the word processor; only its configuration block changes\n"
    "  ORVINST.DAT  the installer's settings, read at start-up\n"
    "\n"
    "In a console the screen is drawn in the console window. With standard\n"
    "input or output not a console, the keys come from standard input (from the\n"
    "console's keys where it is one) and the screen goes to standard output at\n"
    "the end.\n",
};
}  // namespace

int main(int argc, char** argv)
{
    HandleStandardOptions(argc, argv, "orvinst", ForThisHost(usage));
    StartConsole();
    RunInstaller();
}
