/*
 * Readies the standard descriptors before the single output object is made.
 */
#include "stdoutput.h"

#include "output.h"

StandardOutput& StartStandardOutput()
{
    KeepStandardDescriptors();
    static StandardOutput out;
    return out;
}
