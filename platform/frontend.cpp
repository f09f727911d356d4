#include "frontend.h"

#include <cstdlib>
#include <string>

#include "screen.h"

namespace {
FrontEnd* current = nullptr;
std::string notedErrors;

// End never returns; the call through the seam hides that from the compiler.
// The noted lines follow the program's own report.
[[noreturn]] void EndThroughFrontEnd(int code, std::string_view report)
{
    std::string errorText(report);
    errorText += notedErrors;
    notedErrors.clear();
    current->End(code, errorText);
    std::abort();
}
}  // namespace

FrontEnd& CurrentFrontEnd() { return *current; }

void InstallFrontEnd(FrontEnd* frontEnd) { current = frontEnd; }

void NoteError(std::string_view line) { notedErrors += line; }

void ForgetNotedErrors() { notedErrors.clear(); }

void BreakProgram()
{
    WriteText("^C");
    EndThroughFrontEnd(255, {});
}

void EndProgram(int code) { EndThroughFrontEnd(code, {}); }

void RuntimeError(int code, std::string_view location)
{
    char number[4] = {char('0' + code / 100 % 10), char('0' + code / 10 % 10), char('0' + code % 10), 0};
    std::string text = "Runtime error ";
    text += number;
    text += " at ";
    text += location;
    text += ".\r\n";
    EndThroughFrontEnd(code, text);
}
