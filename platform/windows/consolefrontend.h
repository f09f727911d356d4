#pragma once
// The console front end: the model shown live in a Windows console with
// WriteConsoleOutputW cells, keys read as ReadConsoleInputW records. The
// cell path works in every console, also where VT mode cannot be enabled.
#include <windows.h>

#include <string>

#include "consolekeyboard.h"
#include "frontend.h"
#include "screen.h"

class ConsoleFrontEnd final : public FrontEnd {
public:
    // Takes the console over; false when standard input or output is none.
    bool Start();
    KeyInput ReadKey() override;
    void ToneOn(int hz) override;
    void ToneOff() override;
    void Pause(int ms) override;
    void CheckInterrupts() override;
    void AwaitDevice(int fd, int timeoutMs) override;
    [[noreturn]] void End(int code, std::string_view errorText) override;

private:
    void Present();
    void ActOnSignals();
    void BreakOnTypedCtrlC();
    void Restore();
    static LONG WINAPI OnCrash(EXCEPTION_POINTERS*);

    HANDLE out = nullptr;
    DWORD savedOutMode = 0;
    UINT savedInCodePage = 0, savedOutCodePage = 0;
    CONSOLE_CURSOR_INFO savedCursor{};
    WORD savedAttributes = 7;
    bool restored = false;

    // What the console shows, as far as the frames sent so far made it.
    Cell shown[ScreenRows][ScreenColumns];
    bool shownValid = false;
    SMALL_RECT shownWindow{};
    COORD shownCursor{-1, -1};
    CONSOLE_CURSOR_INFO shownShape{};
    bool bell = false, sounding = false;

    ConsoleKeyboard keyboard;
    std::int64_t lastInputLook = 0;
};
