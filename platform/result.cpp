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

void AfterInterrupt() { CurrentFrontEnd().CheckInterrupts(); }
