#include "plain.h"

#include <cstdio>
#include <cstdlib>

#include "output.h"
#include "plaintext.h"
#include "stdoutput.h"

PlainFrontEnd::PlainFrontEnd(int inFd, int outFd, int errFd) : inFd(inFd), outFd(outFd), errFd(errFd)
{
    decoder.source = KeySource::Plain;
}

// Every end comes here: the keyboard is given back first.
bool PlainFrontEnd::ShowScreen(std::string_view errorText)
{
    GiveKeyboardBack();
    std::fflush(stdout);
    // Standard output may be the printer, which must get the listing whole.
    const int textFd = outFd == 1 ? ConsoleTextDescriptor() : outFd;
    const int failure = WriteOrFailure(textFd, PlainScreenText(TheScreen(), PlainLineEnd));
    WriteAll(errFd, errorText);
    // Text that went to standard error instead has nowhere to be reported.
    if (failure == 0 || textFd == errFd) return true;
    WriteAll(errFd, OutputFailureLine(failure));
    return false;
}

void PlainFrontEnd::End(int code, std::string_view errorText)
{
    // The screen text is all the user gets to see: an end that lost it fails.
    const bool shown = ShowScreen(errorText);
    std::exit(code == 0 && !shown ? 1 : code);
}
