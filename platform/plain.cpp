#include "plain.h"

#include <cstdio>
#include <cstdlib>

#include "output.h"
#include "plaintext.h"

PlainFrontEnd::PlainFrontEnd(int inFd, int outFd, int errFd, bool textRowsOnly)
    : inFd(inFd), outFd(outFd), errFd(errFd), textRowsOnly(textRowsOnly)
{
    decoder.source = KeySource::Plain;
}

void PlainFrontEnd::ShowScreen(std::string_view errorText)
{
    std::fflush(stdout);
    // Standard output may be the printer, which must get the listing whole.
    const Screen& screen = TheScreen();
    WriteAll(outFd == 1 ? ConsoleTextDescriptor() : outFd,
             textRowsOnly ? ScreenTextRows(screen, PlainLineEnd) : PlainScreenText(screen, PlainLineEnd));
    WriteAll(errFd, errorText);
}

void PlainFrontEnd::End(int code, std::string_view errorText)
{
    ShowScreen(errorText);
    std::exit(code);
}
