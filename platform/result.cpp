#include "result.h"

#include "files.h"
#include "frontend.h"

namespace {
int pendingResult = 0;
}

void SetResult(int code) { pendingResult = code; }

int LastResult()
{
    int code = pendingResult;
    pendingResult = 0;
    return code;
}

void CheckResult(std::string_view location)
{
    if (int code = LastResult()) RuntimeError(code, location);
}

void AfterInterrupt() { CurrentFrontEnd().CheckInterrupts(); }
