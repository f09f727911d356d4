// Windows console key records -> DOS keys.
#include <gtest/gtest.h>

#include "consolekeys.h"

namespace {
// Modifier bits as the Windows console reports them, combined with |: LeftCtrl | RightAlt is 0x08
// | 0x01 = 0x09. Left and right have separate bits, so the table uses both sides of Ctrl and of
// Alt.
constexpr std::uint32_t Shift = 0x10, LeftCtrl = 0x08, RightCtrl = 0x04, LeftAlt = 0x02, RightAlt = 0x01;

struct Case {
    const char* what;
    // The rows fill it with the virtual key code, the character the key carries (0 for none) and
    // the modifier bits, in that order.
    ConsoleKeyRecord record;
    ConsoleKey::Kind kind;
    // Compared only for rows of kind Key. Ignored rows rely on the defaults, and Character rows
    // name it just to reach the code after it.
    KeyInput::Kind keyKind = KeyInput::Key;
    int code = 0;  // scan code, or the character for Character
};

TEST(MapConsoleKey, RecordsGiveDosKeys)
{
    // Rows that differ in one input show what decides the result. Tab is a character, but with
    // Shift the same '\t' becomes extended key 15. Alt with X gives scan code 0x2D, while Ctrl and
    // Alt together let '@' through. Esc with its character is a Character, without it a Key with
    // code 27. F1 to F10 run from 59 to 68, but F12 is 134.
    const Case cases[] = {
        {"Up", {0x26, 0, 0}, ConsoleKey::Key, KeyInput::Extended, 72},
        {"Down, the keypad's too", {0x28, 0, 0}, ConsoleKey::Key, KeyInput::Extended, 80},
        {"Left", {0x25, 0, 0}, ConsoleKey::Key, KeyInput::Extended, 75},
        {"Right", {0x27, 0, 0}, ConsoleKey::Key, KeyInput::Extended, 77},
        {"Home", {0x24, 0, 0}, ConsoleKey::Key, KeyInput::Extended, 71},
        {"End", {0x23, 0, 0}, ConsoleKey::Key, KeyInput::Extended, 79},
        {"PgUp", {0x21, 0, 0}, ConsoleKey::Key, KeyInput::Extended, 73},
        {"PgDn", {0x22, 0, 0}, ConsoleKey::Key, KeyInput::Extended, 81},
        {"Ins", {0x2D, 0, 0}, ConsoleKey::Key, KeyInput::Extended, 82},
        {"Del, whatever character it carries", {0x2E, 0x7F, 0}, ConsoleKey::Key, KeyInput::Extended, 83},
        {"F1", {0x70, 0, 0}, ConsoleKey::Key, KeyInput::Extended, 59},
        {"F10", {0x79, 0, 0}, ConsoleKey::Key, KeyInput::Extended, 68},
        {"F12", {0x7B, 0, 0}, ConsoleKey::Key, KeyInput::Extended, 134},
        {"Shift-F1", {0x70, 0, Shift}, ConsoleKey::Key, KeyInput::Extended, 84},
        {"Ctrl-Left", {0x25, 0, LeftCtrl}, ConsoleKey::Key, KeyInput::Extended, 115},
        {"Ctrl-End with the right Ctrl", {0x23, 0, RightCtrl}, ConsoleKey::Key, KeyInput::Extended, 117},
        {"Alt-F10", {0x79, 0, LeftAlt}, ConsoleKey::Key, KeyInput::Extended, 113},
        {"Shift-Tab", {0x09, '\t', Shift}, ConsoleKey::Key, KeyInput::Extended, 15},
        {"Tab", {0x09, '\t', 0}, ConsoleKey::Character, KeyInput::Key, '\t'},
        {"Alt-X", {'X', 'x', LeftAlt}, ConsoleKey::Key, KeyInput::Extended, 0x2D},
        {"Alt-1", {'1', '1', RightAlt}, ConsoleKey::Key, KeyInput::Extended, 120},
        {"AltGr (Ctrl and Alt) types its character", {'Q', '@', LeftCtrl | RightAlt}, ConsoleKey::Character, KeyInput::Key, '@'},
        {"a letter", {'A', 'a', 0}, ConsoleKey::Character, KeyInput::Key, 'a'},
        {"Esc", {0x1B, 0x1B, 0}, ConsoleKey::Character, KeyInput::Key, 0x1B},
        {"Esc without its character, as Wine on a terminal sends it", {0x1B, 0, 0}, ConsoleKey::Key, KeyInput::Key, 27},
        {"Enter without its character", {0x0D, 0, 0}, ConsoleKey::Key, KeyInput::Key, 13},
        {"Backspace without its character", {0x08, 0, 0}, ConsoleKey::Key, KeyInput::Key, 8},
        {"Ctrl-C typed", {'C', 3, LeftCtrl}, ConsoleKey::Character, KeyInput::Key, 3},
        {"a character beyond ASCII", {0xDE, U'é', 0}, ConsoleKey::Character, KeyInput::Key, 0xE9},
        {"Ctrl-Break", {0x03, 0, LeftCtrl}, ConsoleKey::Key, KeyInput::Break, 0},
        {"Shift alone", {0x10, 0, Shift}, ConsoleKey::Ignored},
        {"Alt alone", {0x12, 0, LeftAlt}, ConsoleKey::Ignored},
    };
    for (const Case& c : cases) {
        const ConsoleKey k = MapConsoleKey(c.record);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and c.what tells
        // which row failed.
        EXPECT_EQ(c.kind, k.kind) << c.what;
        // Only the fields that belong to the expected kind are compared; an Ignored row is done
        // once its kind matches.
        if (c.kind == ConsoleKey::Key) {
            EXPECT_EQ(c.keyKind, k.key.kind) << c.what;
            EXPECT_EQ(c.code, k.key.code) << c.what;
        } else if (c.kind == ConsoleKey::Character) {
            // The int is converted to the character's type for the comparison: the é row expects
            // 0xE9, its Unicode code point.
            EXPECT_EQ(k.ch, char32_t(c.code)) << c.what;
        }
    }
}
}  // namespace
