#include <string>

#include "installer/commands.h"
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

// The same on both hosts.
constexpr std::string_view commandsUsage =
    "\n"
    "Without the screen:\n"
    "  --show               the settings in ORV.EXE and ORVINST.DAT, as name=value\n"
    "  --show=FILE          those in FILE, either kind\n"
    "  --set NAME=VALUE...  changes the settings of ORVINST.DAT (or the defaults),\n"
    "                       then writes both files as Esc, Y does\n"
    "  for example: orvinst --set videoMode=0 directoryMask=*.TXT\n"
    "               orvinst --show=ORV.EXE\n";
}  // namespace

int main(int argc, char** argv)
{
    HandleStandardOptions(argc, argv, "orvinst", std::string(ForThisHost(usage)) + std::string(commandsUsage),
                          "[--help | --version | --show[=FILE] | --set NAME=VALUE...]");
    RunSettingsCommand(argc, argv);
    StartConsole();
    RunInstaller();
}
