#pragma once
// Windows console key records -> DOS keys. Pure: the record's fields as
// plain numbers, so the mapping is tested on every host.
#include <cstdint>

#include "frontend.h"

// The fields of a KEY_EVENT_RECORD that a DOS key depends on.
struct ConsoleKeyRecord {
    std::uint16_t virtualKey = 0;
    char32_t ch = 0;               // the character typed; 0 for none
    std::uint32_t controlState = 0;  // dwControlKeyState
};

struct ConsoleKey {
    // Key: a DOS key, final. Character: a typed character that goes through
    // the terminal key decoder, since a console on a terminal passes the
    // sequences it does not know (Home, End) as characters. Ignored: a
    // modifier alone, or nothing DOS has.
    enum Kind { Key, Character, Ignored } kind = Ignored;
    KeyInput key;
    char32_t ch = 0;
};

ConsoleKey MapConsoleKey(const ConsoleKeyRecord& record);
