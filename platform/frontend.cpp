#include "frontend.h"

#include "screen.h"
#include "system.h"

namespace {
FrontEnd* current = nullptr;
}

FrontEnd& CurrentFrontEnd() { return *current; }

void InstallFrontEnd(FrontEnd* frontEnd) { current = frontEnd; }

void BreakProgram()
{
    WriteText("^C");
    current->End(255, {});
}

void EndProgram(int code) { current->End(code, {}); }

void RuntimeError(int code, std::string_view location)
{
    char number[4] = {char('0' + code / 100 % 10), char('0' + code / 10 % 10), char('0' + code % 10), 0};
    std::string text = "Runtime error ";
    text += number;
    text += " at ";
    text += location;
    text += ".\r\n";
    current->End(code, text);
}
