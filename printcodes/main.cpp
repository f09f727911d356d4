/*
 * Starts the glimprint program: standard options first, then the console, then the listing.
 * PrintCodeFile finishes through EndProgram, which is given 0 for a printed listing and 1 when the
 * key file could not be opened.
 */
#include "frontend.h"
#include "listing.h"
#include "options.h"

namespace {
// Two whole texts, of which ForThisHost picks one. They differ in the printer file's name and in
// the variables they describe, so a change to what both hosts share has to be made in each.
constexpr HostText usage = {
    "Prints the print-code key file GLIM.KEY on the printer LPT1 as a listing.\n"
    "\n"
    "Files:\n"
    "  GLIM.KEY   the key file, in the current directory or along PATH\n"
    "  LPT1.PRN   the listing, unless LPT1 names another destination\n"
    "\n"
    "Environment:\n"
    "  PATH       directories searched for GLIM.KEY after the current one\n"
    "  LPT1       where the listing goes: a file or device path, or |command\n"
    "             to pipe it into a command (for example '|lp -o raw')\n"
    "  TERM       the terminal type; without a usable terminal the screen's\n"
    "             text is written to standard output at the end\n"
    "  LANG       the locale (or LC_CTYPE, LC_ALL); its character set decides\n"
    "             how the screen's characters are sent\n"
    "  ESCDELAY   milliseconds after Esc before it counts as Esc alone, when a\n"
    "             key is awaited (30)\n",

    "Prints the print-code key file GLIM.KEY on the printer LPT1 as a listing.\n"
    "\n"
    "Files:\n"
    "  GLIM.KEY     the key file, in the current folder or along PATH\n"
    "  PRINTER.PRN  the listing, unless LPT1 names another destination\n"
    "\n"
    "Environment:\n"
    "  PATH   folders, separated by ;, searched for GLIM.KEY after the current one\n"
    "  LPT1   where the listing goes: a file, a device (LPT1:, \\\\host\\printer),\n"
    "         or |command to pipe it into a command run by cmd; in cmd the\n"
    "         quotes of set \"LPT1=|command\" keep the | from being a pipe\n"
    "\n"
    "With standard input or output not a console, the screen's text is written\n"
    "to standard output at the end.\n",
};
}  // namespace

int main(int argc, char** argv)
{
    HandleStandardOptions(argc, argv, "glimprint", ForThisHost(usage));
    // Comes before PrintCodeFile, which sets the screen's mode and writes its messages there.
    StartConsole();
    PrintCodeFile();
}
