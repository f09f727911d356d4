/*
 * Prints the video mode number and the column count that GetVideoMode delivers, framed by line
 * breaks, and turns the state of the output into the exit code.
 */
#include "options.h"
#include "stdoutput.h"
#include "videomode.h"

namespace {
// The order of the two texts matters: first the one for terminals, then the one for console
// windows, and ForThisHost picks from the pair.
constexpr HostText usage = {
    "Reports the video mode and the screen width in columns of the terminal it\n"
    "runs in: mode 3 for colour, 1 for colour at 40 columns or less, 7 for a\n"
    "terminal without colours; with no terminal at all, mode 3.\n"
    "\n"
    "Environment:\n"
    "  TERM       the terminal type; in a terminal, unset, empty, dumb or a\n"
    "             type without colours gives mode 7\n"
    "  COLUMNS    the width reported when no terminal is attached\n",

    "Reports the video mode and the screen width in columns of the console window\n"
    "it runs in: mode 3, or 1 at 40 columns or less (a console always has colours).\n"
    "\n"
    "Environment:\n"
    "  COLUMNS    the width reported when no console is attached\n",
};
}  // namespace

int main(int argc, char** argv)
{
    HandleStandardOptions(argc, argv, "vidmode", ForThisHost(usage));
    StandardOutput& out = StartStandardOutput();
    NewLine(out);
    int mode = 0, columns = 0;
    // Both variables are filled in here by reference, so this must come before the writes below; a
    // colour terminal 80 columns wide gives mode 3 and columns 80.
    GetVideoMode(mode, columns);
    WriteText(out, "Current video mode: ");
    WriteNumber(out, mode);
    NewLine(out);
    NewLine(out);
    WriteText(out, "Screen Width: ");
    WriteNumber(out, columns);
    WriteText(out, " columns");
    NewLine(out);
    NewLine(out);
    // The report is all the program is for: one that did not go out fails.
    return StandardOutputExitCode(out);
}
