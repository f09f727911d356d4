#include "result.h"

#include <cstring>
#include <string>

#include "files.h"
#include "frontend.h"
#include "system.h"

namespace {
int pendingResult = 0;
std::string failureText;  // "name: reason" of the last failure
}  // namespace

// A failure that follows one still pending (a read of a file that did not
// open) keeps the first one's reason: that is what the user must hear.
void SetResult(int code)
{
    if (pendingResult == 0) failureText.clear();
    pendingResult = code;
}

void SetFailureReason(std::string_view name, std::string_view reason)
{
    if (name.empty()) {
        if (pendingResult == 0) failureText.clear();
        return;
    }
    failureText.clear();
    failureText.assign(name);
    failureText += ": ";
    failureText += reason;
}

void SetFailure(int code, std::string_view name, std::string_view reason)
{
    pendingResult = code;
    SetFailureReason(name, reason);
}

void SetSystemFailure(int code, std::string_view name, int err) { SetFailure(code, name, std::strerror(err)); }

int LastResult()
{
    int code = pendingResult;
    pendingResult = 0;
    return code;
}

void ReportFailure()
{
    if (failureText.empty()) return;
    NoteError(ProgramName() + ": " + failureText + "\n");
    failureText.clear();
}

void CheckResult(std::string_view location)
{
    if (int code = LastResult()) {
        ReportFailure();
        RuntimeError(code, location);
    }
}

void AfterInterrupt() { CurrentFrontEnd().CheckInterrupts(); }
