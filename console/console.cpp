/*
 * Builds the installer's blanks, cursor changes, beeps and coloured text on the calls of screen.h.
 * StartToolkit has to come before Blanks, which shortens a copy of the string filled there. Hiding
 * and restoring the cursor share one saved shape, so hides do not nest: a second one overwrites
 * what the first saved.
 */
#include "console.h"

#include "screen.h"

namespace {
ShortString<128> blankString;
// The shape found by the last HideCursor; start and end scan line.
std::uint8_t savedStart = 0, savedEnd = 0;

// Start line 32 (bit 5) switches the cursor off.
constexpr std::uint8_t HiddenStart = 32;
}  // namespace

void StartToolkit()
{
    blankString.length = 128;
    for (char& c : blankString.chars) c = ' ';
    savedStart = 0;
    savedEnd = 0;
}

void SetWindow(int x1, int y1, int x2, int y2) { SetTextWindow(x1, y1, x2, y2); }

ShortString<128> Blanks(int n)
{
    ShortString<128> s = blankString;
    if (n < 0) n = 0;
    // The length is only ever cut: 5 gives 5 blanks, -3 gives none, and 200 leaves all 128.
    if (n < s.length) s.length = static_cast<std::uint8_t>(n);
    return s;
}

void HideOrRestoreCursor(std::uint8_t mode)
{
    if (mode == 0) {
        GetCursorLines(savedStart, savedEnd);
        SetCursorLines(HiddenStart, 0);
    } else if (mode == 1) {
        SetCursorLines(savedStart, savedEnd);
    }
}

void HideCursor() { HideOrRestoreCursor(0); }
void RestoreCursor() { HideOrRestoreCursor(1); }

void SetCursorShape(std::uint8_t n)
{
    if (n == 8)
        SetCursorLines(1, 8);
    else
        SetCursorLines(6, n);
}

void ErrorBeep()
{
    ToneOn(800);
    Pause(25);
    ToneOn(600);
    Pause(25);
    ToneOff();
}

void InputBeep()
{
    ToneOn(1500);
    Pause(10);
    ToneOff();
}

ShortString<128> UpperCase(std::string_view s)
{
    ShortString<128> result = MakeShortString<128>(s);
    for (int i = 0; i < result.length; ++i) {
        char& c = result.chars[i];
        // Only a to z change; digits, signs and accented bytes pass through.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

void WriteColored(std::string_view text, std::uint8_t colour)
{
    SetForeground(colour);
    // Text past 128 characters is dropped, not wrapped.
    WriteText(text.substr(0, 128));
}
