#include "consolekeys.h"

#include "keys.h"

namespace {
// dwControlKeyState bits.
constexpr std::uint32_t RightAlt = 0x01, LeftAlt = 0x02, RightCtrl = 0x04, LeftCtrl = 0x08, ShiftHeld = 0x10;

constexpr std::uint16_t VkCancel = 0x03, VkTab = 0x09;

struct VirtualKeyScan {
    std::uint16_t virtualKey;
    std::uint8_t scan;  // the DOS scan code of the key alone, or its character
};

// The cursor, editing and function keys; the rest of the keyboard types
// characters.
constexpr VirtualKeyScan namedKeys[] = {
    {0x21, 73},  {0x22, 81},  {0x23, 79},  {0x24, 71},  {0x25, 75},  {0x26, 72},
    {0x27, 77},  {0x28, 80},  {0x2D, 82},  {0x2E, 83},
    {0x70, 59},  {0x71, 60},  {0x72, 61},  {0x73, 62},  {0x74, 63},  {0x75, 64},
    {0x76, 65},  {0x77, 66},  {0x78, 67},  {0x79, 68},  {0x7A, 133}, {0x7B, 134},
};

// Keys that type a control character; some consoles (Wine's on a
// terminal) leave the character out of the record.
constexpr VirtualKeyScan controlKeys[] = {{0x08, 8}, {0x09, 9}, {0x0D, 13}, {0x1B, 27}};

constexpr std::uint8_t ShiftTabScan = 15;

int Modifiers(std::uint32_t state)
{
    return (state & ShiftHeld ? 1 : 0) | (state & (LeftAlt | RightAlt) ? 2 : 0) | (state & (LeftCtrl | RightCtrl) ? 4 : 0);
}

ConsoleKey Extended(std::uint8_t scan) { return {ConsoleKey::Key, {KeyInput::Extended, scan}, 0}; }
}  // namespace

ConsoleKey MapConsoleKey(const ConsoleKeyRecord& record)
{
    const int modifiers = Modifiers(record.controlState);
    for (const VirtualKeyScan& k : namedKeys)
        if (k.virtualKey == record.virtualKey) return Extended(ModifiedScan(k.scan, modifiers));
    if (record.virtualKey == VkCancel) return {ConsoleKey::Key, {KeyInput::Break, 0}, 0};
    if (record.virtualKey == VkTab && modifiers & 1) return Extended(ShiftTabScan);
    if (record.ch == 0) {
        for (const VirtualKeyScan& k : controlKeys)
            if (k.virtualKey == record.virtualKey) return {ConsoleKey::Key, {KeyInput::Key, k.scan}, 0};
        return {};
    }
    // Alt with a letter or digit is a key of its own; Ctrl with Alt is AltGr,
    // which types the character.
    if ((modifiers & 6) == 2 && record.ch < 0x80)
        if (std::uint8_t scan = AltScan(char(record.ch))) return Extended(scan);
    return {ConsoleKey::Character, {}, record.ch};
}
