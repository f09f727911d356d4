#include "consolefrontend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "consolekeys.h"
#include "cp437.h"
#include "ctrlevents.h"
#include "interrupts.h"
#include "output.h"

namespace {
constexpr std::int64_t InputLookMs = 10;

// The console the program took over, for a crash to give back.
ConsoleFrontEnd* taken = nullptr;
constexpr DWORD RecordsAtOnce = 64;

// The Windows console reads attribute bit 7 as a bright background; the
// DOS blink has no counterpart there and is left out.
WORD CellAttributes(std::uint8_t attr) { return WORD(attr & 0x7F); }

// The cursor shape as the part of the cell it fills, hidden with bit 5 of
// the start line.
CONSOLE_CURSOR_INFO CursorShape(const Screen& s)
{
    const int start = s.cursorStart & 0x1F, end = s.cursorEnd & 0x1F;
    const int lines = std::clamp(end >= start ? end - start + 1 : 8, 1, 8);
    return {DWORD(lines * 100 / 8), (s.cursorStart & 0x20) ? FALSE : TRUE};
}

bool SameShape(const CONSOLE_CURSOR_INFO& a, const CONSOLE_CURSOR_INFO& b)
{
    return a.dwSize == b.dwSize && a.bVisible == b.bVisible;
}

bool SameWindow(const SMALL_RECT& a, const SMALL_RECT& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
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
    in = GetStdHandle(STD_INPUT_HANDLE);
    out = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleMode(in, &savedInMode) || !GetConsoleMode(out, &savedOutMode) ||
        !GetConsoleScreenBufferInfo(out, &info))
        return false;
    savedInCodePage = GetConsoleCP();
    savedOutCodePage = GetConsoleOutputCP();
    GetConsoleCursorInfo(out, &savedCursor);
    savedAttributes = info.wAttributes;
    escBecomesAlt = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    taken = this;
    SetUnhandledExceptionFilter(OnCrash);
    decoder.source = KeySource::Terminal;
    // Keys as records, Ctrl-C among them; UTF-8 for the text written
    // after the end (the error report, a printer command's output).
    SetConsoleMode(in, 0);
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
    const CONSOLE_CURSOR_INFO shape = CursorShape(s);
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
    SetConsoleMode(in, savedInMode);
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

void ConsoleFrontEnd::TakeRecord(const KEY_EVENT_RECORD& record)
{
    if (!record.bKeyDown) return;
    const DWORD state = record.dwControlKeyState;
    const char32_t ch = record.uChar.UnicodeChar;
    // Wine's console on a terminal makes Alt of an Esc and the key after it:
    // they go to the decoder as the terminal sent them, so that the pair
    // means what it means to the POSIX build in that terminal.
    const bool escThenKey = escBecomesAlt && ch != 0 && (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) &&
                            !(state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED));
    const ConsoleKey key = escThenKey ? ConsoleKey{ConsoleKey::Character, {}, ch}
                                      : MapConsoleKey({record.wVirtualKeyCode, ch, state});
    if (key.kind == ConsoleKey::Ignored) return;
    const int repeat = std::max<int>(1, record.wRepeatCount);
    if (key.kind == ConsoleKey::Key) {
        // What the decoder holds came first and is complete now.
        for (TakenKey t; (t = TakeKey(decoder, decoder.lastByteMs + decoder.escDelayMs)).result != TakenKey::None;)
            ready.push_back(t.result == TakenKey::Key ? t.key : KeyInput{KeyInput::Key, 26});
        ready.insert(ready.end(), std::size_t(repeat), key.key);
        return;
    }
    std::string bytes;
    for (int i = 0; i < repeat; ++i) {
        if (escThenKey) bytes += '\x1b';
        AppendUtf8(bytes, key.ch);
    }
    FeedKeyBytes(decoder, bytes, MonotonicMs());
}

void ConsoleFrontEnd::ReadAvailable()
{
    DWORD count = 0;
    while (GetNumberOfConsoleInputEvents(in, &count) && count > 0) {
        INPUT_RECORD records[RecordsAtOnce];
        DWORD got = 0;
        if (!ReadConsoleInputW(in, records, RecordsAtOnce, &got) || got == 0) return;
        for (DWORD i = 0; i < got; ++i)
            if (records[i].EventType == KEY_EVENT) TakeRecord(records[i].Event.KeyEvent);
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
        ReadAvailable();
        if (!ready.empty()) {
            KeyInput key = ready.front();
            ready.pop_front();
            return key;
        }
        const std::int64_t now = MonotonicMs();
        TakenKey taken = TakeKey(decoder, now);
        if (taken.result == TakenKey::Key) return taken.key;
        // No suspending here: Ctrl-Z is the key it is on DOS.
        if (taken.result == TakenKey::Suspend) return {KeyInput::Key, 26};
        WaitForHandle(in, taken.decideAtMs < 0 ? -1 : std::max<std::int64_t>(0, taken.decideAtMs - now));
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
    ReadAvailable();
    const bool typed = decoder.pending.find('\x03') != std::string::npos ||
                       std::any_of(ready.begin(), ready.end(), [](const KeyInput& k) { return k.kind == KeyInput::Break; });
    if (!typed) return;
    decoder.pending.clear();
    ready.clear();
    BreakProgram();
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
    WaitForHandle(in, timeoutMs);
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
