#pragma once
// The console's keyboard read as key records: each key as typed, never
// echoed, the extended keys, Alt with a key and key repeat included. Both
// front ends read it so whenever standard input is a console.
#include <windows.h>

#include <cstdint>
#include <deque>

#include "keys.h"

class ConsoleKeyboard {
public:
    // Takes the console input over in mode; false when in is no console.
    bool Take(HANDLE in, DWORD mode);
    void GiveBack();
    bool Taken() const { return in != nullptr; }
    HANDLE Handle() const { return in; }
    // Takes the records that came.
    void ReadAvailable();
    // The next key decided by now; None with the time it is decided at.
    TakenKey Next(std::int64_t nowMs);
    // Ctrl-C typed ahead: true, and the keys before it are dropped.
    bool TakeTypedBreak();

private:
    void TakeRecord(const KEY_EVENT_RECORD& record);

    HANDLE in = nullptr;
    DWORD savedMode = 0;
    bool escBecomesAlt = false;  // Wine's console on a terminal: Esc and a key come as Alt with it
    KeyDecoder decoder;
    std::deque<KeyInput> ready;  // keys decided before what the decoder holds
};
