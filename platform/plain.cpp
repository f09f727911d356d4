#include "plain.h"

#include <cstdio>
#include <cstdlib>

#include "output.h"
#include "plaintext.h"

PlainFrontEnd::PlainFrontEnd(int inFd, int outFd, int errFd) : inFd(inFd), outFd(outFd), errFd(errFd)
{
    decoder.source = KeySource::Plain;
}

// Every end comes here: the keyboard is given back first.
void PlainFrontEnd::ShowScreen(std::string_view errorText)
{
    GiveKeyboardBack();
    std::fflush(stdout);
    // Standard output may be the printer, which must get the listing whole.
    WriteAll(outFd == 1 ? ConsoleTextDescriptor() : outFd, PlainScreenText(TheScreen(), PlainLineEnd));
    WriteAll(errFd, errorText);
}

void PlainFrontEnd::End(int code, std::string_view errorText)
{
    ShowScreen(errorText);
    std::exit(code);
}
