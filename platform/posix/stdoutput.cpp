/*
 * Ignores SIGPIPE, so that writing to a closed pipe fails with EPIPE instead of ending the
 * program.
 */
#include "stdoutput.h"

#include <signal.h>

#include "output.h"

StandardOutput& StartStandardOutput()
{
    KeepStandardDescriptors();
    static StandardOutput out;
    signal(SIGPIPE, SIG_IGN);
    return out;
}
