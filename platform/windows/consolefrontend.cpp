#include "consolefrontend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "cp437.h"
#include "ctrlevents.h"
#include "interrupts.h"
#include "output.h"

namespace {
constexpr std::int64_t InputLookMs = 10;

// The console the program took over, for a crash to give back.
ConsoleFrontEnd* taken = nullptr;

// The Windows console reads attribute bit 7 as a bright background; the
// DOS blink has no counterpart there and is left out.
WORD CellAttributes(std::uint8_t attr) { return WORD(attr & 0x7F); }

// The cursor shape as the part of the cell it fills, hidden with bit 5 of
// the start line; the console's own size until the program asks for a shape.
CONSOLE_CURSOR_INFO CursorShape(const Screen& s, DWORD ownSize)
{
    const int start = s.cursorStart & 0x1F, end = s.cursorEnd & 0x1F;
    const int lines = std::clamp(end >= start ? end - start + 1 : 8, 1, 8);
    const DWORD size = s.shapeAsked ? DWORD(lines * 100 / 8) : ownSize;
    return {size, (s.cursorStart & HiddenCursorBit) ? FALSE : TRUE};
}

bool SameShape(const CONSOLE_CURSOR_INFO& a, const CONSOLE_CURSOR_INFO& b)
{
    return a.dwSize == b.dwSize && a.bVisible == b.bVisible;
}

bool SameWindow(const SMALL_RECT& a, const SMALL_RECT& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

}  // namespace

// A crash gives the console back before the system reports it.
LONG WINAPI ConsoleFrontEnd::OnCrash(EXCEPTION_POINTERS*)
{
    if (taken) taken->Restore();
    return EXCEPTION_CONTINUE_SEARCH;
}

bool ConsoleFrontEnd::Start()
{
    out = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleMode(out, &savedOutMode) || !GetConsoleScreenBufferInfo(out, &info)) return false;
    // Keys as records, Ctrl-C among them.
    if (!keyboard.Take(GetStdHandle(STD_INPUT_HANDLE), 0)) return false;
    savedInCodePage = GetConsoleCP();
    savedOutCodePage = GetConsoleOutputCP();
    GetConsoleCursorInfo(out, &savedCursor);
    savedAttributes = info.wAttributes;
    taken = this;
    SetUnhandledExceptionFilter(OnCrash);
    // UTF-8 for the text written after the end (the error report, a
    // printer command's output).
    SetConsoleMode(out, savedOutMode | ENABLE_PROCESSED_OUTPUT);
    SetConsoleOutputCP(CP_UTF8);
    // The whole window is cleared: what is outside the model stays blank.
    const SMALL_RECT& w = info.srWindow;
    DWORD written;
    for (SHORT y = w.Top; y <= w.Bottom; ++y) {
        COORD at{w.Left, y};
        FillConsoleOutputCharacterW(out, L' ', DWORD(w.Right - w.Left + 1), at, &written);
        FillConsoleOutputAttribute(out, savedAttributes, DWORD(w.Right - w.Left + 1), at, &written);
    }
    return true;
}

// Sends the cells that differ from what the console shows as one block,
// then the cursor where it changed.
void ConsoleFrontEnd::Present()
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(out, &info)) return;
    if (!SameWindow(info.srWindow, shownWindow)) shownValid = false;
    shownWindow = info.srWindow;
    const int columns = std::min(ScreenColumns, info.srWindow.Right - info.srWindow.Left + 1);
    const int rows = std::min(ScreenRows, info.srWindow.Bottom - info.srWindow.Top + 1);
    const Screen& s = TheScreen();
    if (bell) {
        DWORD written;
        WriteConsoleW(out, L"\a", 1, &written, nullptr);
        bell = false;
    }
    int top = rows, bottom = -1, left = columns, right = -1;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const Cell& c = s.cells[y][x];
            if (shownValid && shown[y][x].ch == c.ch && shown[y][x].attr == c.attr) continue;
            top = std::min(top, y), bottom = std::max(bottom, y);
            left = std::min(left, x), right = std::max(right, x);
        }
    if (bottom >= 0) {
        const int width = right - left + 1, height = bottom - top + 1;
        std::vector<CHAR_INFO> block(std::size_t(width * height));
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) {
                const Cell& c = s.cells[y][x];
                CHAR_INFO& ci = block[std::size_t((y - top) * width + (x - left))];
                ci.Char.UnicodeChar = WCHAR(Cp437ToUnicode(c.ch));
                ci.Attributes = CellAttributes(c.attr);
                shown[y][x] = c;
            }
        SMALL_RECT region{SHORT(info.srWindow.Left + left), SHORT(info.srWindow.Top + top),
                          SHORT(info.srWindow.Left + right), SHORT(info.srWindow.Top + bottom)};
        WriteConsoleOutputW(out, block.data(), COORD{SHORT(width), SHORT(height)}, COORD{0, 0}, &region);
    }
    shownValid = true;
    const COORD cursor{SHORT(info.srWindow.Left + std::min(s.cursorX, columns) - 1),
                       SHORT(info.srWindow.Top + std::min(s.cursorY, rows) - 1)};
    if (cursor.X != shownCursor.X || cursor.Y != shownCursor.Y) SetConsoleCursorPosition(out, cursor);
    shownCursor = cursor;
    const CONSOLE_CURSOR_INFO shape = CursorShape(s, savedCursor.dwSize);
    if (!SameShape(shape, shownShape)) SetConsoleCursorInfo(out, &shape);
    shownShape = shape;
}

// The modes, code pages, cursor and colours the console had; the cursor
// at the start of the line after the model's, so that the prompt that
// follows never runs into the screen's text.
void ConsoleFrontEnd::Restore()
{
    if (restored) return;
    restored = true;
    SetConsoleCursorInfo(out, &savedCursor);
    SetConsoleTextAttribute(out, savedAttributes);
    keyboard.GiveBack();
    SetConsoleMode(out, savedOutMode);
    SetConsoleCP(savedInCodePage);
    SetConsoleOutputCP(savedOutCodePage);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(out, &info)) {
        const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
        const int row = std::min(TheScreen().cursorY, std::min(ScreenRows, rows)) - 1;
        SetConsoleCursorPosition(out, COORD{info.srWindow.Left, SHORT(info.srWindow.Top + row)});
        DWORD written;
        WriteConsoleW(out, L"\r\n", 2, &written, nullptr);
    }
}

void ConsoleFrontEnd::ActOnSignals()
{
    if (SignalsHeld()) return;
    if (int sig = TakeTerminateSignal()) End(128 + sig, {});
}

KeyInput ConsoleFrontEnd::ReadKey()
{
    Present();
    for (;;) {
        ActOnSignals();
        if (!SignalsHeld() && TakeInterrupt()) return {KeyInput::Break, 0};
        keyboard.ReadAvailable();
        const std::int64_t now = MonotonicMs();
        const TakenKey taken = keyboard.Next(now);
        if (taken.result == TakenKey::Key) return taken.key;
        WaitForHandle(keyboard.Handle(), taken.decideAtMs < 0 ? -1 : std::max<std::int64_t>(0, taken.decideAtMs - now));
    }
}

void ConsoleFrontEnd::ToneOn(int)
{
    if (!sounding) bell = true;
    sounding = true;
}

void ConsoleFrontEnd::ToneOff() { sounding = false; }

void ConsoleFrontEnd::Pause(int ms)
{
    Present();
    const std::int64_t until = MonotonicMs() + ms;
    for (;;) {
        ActOnSignals();
        if (!SignalsHeld() && TakeInterrupt()) BreakProgram();
        const std::int64_t left = until - MonotonicMs();
        if (left <= 0) return;
        WaitForHandle(nullptr, left);
    }
}

// Ctrl-C typed ahead breaks at once, as Ctrl-Break does; the keys before
// it go with it.
void ConsoleFrontEnd::BreakOnTypedCtrlC()
{
    if (keyboard.TakeTypedBreak()) BreakProgram();
}

void ConsoleFrontEnd::CheckInterrupts()
{
    if (SignalsHeld()) return;
    ActOnSignals();
    if (TakeInterrupt()) BreakProgram();
    // A look every few milliseconds is soon enough and keeps a stream of
    // writes cheap.
    const std::int64_t now = MonotonicMs();
    if (now - lastInputLook < InputLookMs) return;
    lastInputLook = now;
    BreakOnTypedCtrlC();
}

void ConsoleFrontEnd::AwaitDevice(int, int timeoutMs)
{
    Present();
    ActOnSignals();
    if (SignalsHeld()) {
        WaitForHandle(nullptr, timeoutMs);
        return;
    }
    if (TakeInterrupt()) BreakProgram();
    BreakOnTypedCtrlC();
    WaitForHandle(keyboard.Handle(), timeoutMs);
    ActOnSignals();
    if (TakeInterrupt()) BreakProgram();
    BreakOnTypedCtrlC();
}

void ConsoleFrontEnd::End(int code, std::string_view errorText)
{
    std::fflush(stdout);
    Present();
    Restore();
    WriteAll(2, errorText);
    std::exit(code);
}
