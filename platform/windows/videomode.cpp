#include <windows.h>

#include <string>

#include "system.h"
#include "videomode.h"

namespace {
// Standard output, then standard error, then the process's console.
bool FindConsole(CONSOLE_SCREEN_BUFFER_INFO& info)
{
    for (DWORD which : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE})
        if (GetConsoleScreenBufferInfo(GetStdHandle(which), &info)) return true;
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) return false;
    const bool found = GetConsoleScreenBufferInfo(console, &info);
    CloseHandle(console);
    return found;
}
}  // namespace

// A Windows console always shows colours: 1 at 40 columns or less, else 3.
void GetVideoMode(int& mode, int& columns)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!FindConsole(info)) {
        mode = 3;
        columns = ColumnsWithoutConsole();
        return;
    }
    columns = info.srWindow.Right - info.srWindow.Left + 1;
    mode = columns <= 40 ? 1 : 3;
}
