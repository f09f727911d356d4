#include "consolekeyboard.h"

#include <algorithm>
#include <string>

#include "consolekeys.h"
#include "ctrlevents.h"
#include "utf8.h"

namespace {
constexpr DWORD RecordsAtOnce = 64;
constexpr std::uint8_t CtrlZ = 26;
}  // namespace

bool ConsoleKeyboard::Take(HANDLE handle, DWORD mode)
{
    if (!GetConsoleMode(handle, &savedMode)) return false;
    in = handle;
    escBecomesAlt = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    decoder.source = KeySource::Terminal;
    SetConsoleMode(in, mode);
    return true;
}

void ConsoleKeyboard::GiveBack()
{
    if (!in) return;
    SetConsoleMode(in, savedMode);
    in = nullptr;
}

void ConsoleKeyboard::TakeRecord(const KEY_EVENT_RECORD& record)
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
            ready.push_back(t.result == TakenKey::Key ? t.key : KeyInput{KeyInput::Key, CtrlZ});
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

void ConsoleKeyboard::ReadAvailable()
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

TakenKey ConsoleKeyboard::Next(std::int64_t nowMs)
{
    if (!ready.empty()) {
        TakenKey taken{TakenKey::Key, ready.front(), -1};
        ready.pop_front();
        return taken;
    }
    TakenKey taken = TakeKey(decoder, nowMs);
    // No suspending here: Ctrl-Z is the key it is on DOS.
    if (taken.result == TakenKey::Suspend) return {TakenKey::Key, {KeyInput::Key, CtrlZ}, -1};
    return taken;
}

bool ConsoleKeyboard::TakeTypedBreak()
{
    ReadAvailable();
    const bool typed = decoder.pending.find('\x03') != std::string::npos ||
                       std::any_of(ready.begin(), ready.end(), [](const KeyInput& k) { return k.kind == KeyInput::Break; });
    if (!typed) return false;
    decoder.pending.clear();
    ready.clear();
    return true;
}
